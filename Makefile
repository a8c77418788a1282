# make run      builds PAGLET alone and shows its own help document
# make test     builds everything and runs every test
# make bench    builds the benchmarks and runs them
# make install  installs the program (a stripped release build), its help
#               document and manual page (PREFIX=/usr/local by default;
#               DESTDIR for staging)
# make package  builds a Debian package of the same, for /usr
# make package-check  builds it and fails on any error lintian reports
# make sanitize runs every test under AddressSanitizer and UBSan (clang,
#               build-sanitizer, which holds the fuzz targets too)
# make tsan     runs the tests of the threaded code (the scan, the search, kept
#               input, speech) under ThreadSanitizer
# make soak     presses 10^6 random keys (SOAK_SEEDS runs of SOAK_KEYS from
#               seed SOAK_FIRST on, in parallel) and checks after every key
# make format-check fails when a C++ file differs from .clang-format
# make fuzz     builds the sanitizer build and runs each of its fuzz targets
#               for FUZZ_SECONDS
# WERROR=ON     turns warnings into errors (CI does)
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
WERROR ?= OFF
FUZZ_SECONDS ?= 20
SOAK_FIRST ?= 1
SOAK_SEEDS ?= 100
SOAK_KEYS ?= 10000
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DCMAKE_INSTALL_PREFIX=$(PREFIX) -DPAGLET_WERROR=$(WERROR) >/dev/null

.PHONY: program run test bench install package package-check sanitize tsan soak fuzz format-check clean

program:
	@tools/install-deps program
	$(CONFIGURE) -DPAGLET_TESTS=OFF -DPAGLET_BENCH=OFF
	cmake --build $(BUILD) -j$(JOBS) --target paglet

run: program
	$(BUILD)/paglet doc/paglet.doc

test:
	@tools/install-deps program test
	$(CONFIGURE) -DPAGLET_TESTS=ON -DPAGLET_BENCH=ON
	cmake --build $(BUILD) -j$(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

bench:
	@tools/install-deps program bench
	$(CONFIGURE) -DPAGLET_BENCH=ON
	cmake --build $(BUILD) -j$(JOBS)
	bench/run $(BUILD)

install:
	@tools/install-deps program
	cmake --preset release -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DPAGLET_TESTS=OFF \
		-DPAGLET_BENCH=OFF >/dev/null
	cmake --build build-release -j$(JOBS) --target paglet
	cmake --install build-release --strip

package:
	@tools/install-deps program package
	cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
		-DPAGLET_TESTS=OFF -DPAGLET_BENCH=OFF >/dev/null
	cmake --build build-package -j$(JOBS) --target paglet
	cd build-package && cpack -G DEB

# lintian's errors are "E:" lines; its warnings and notes are left to read.
package-check: package
	@tools/install-deps package-check
	lintian build-package/paglet_*.deb | tee build-package/lintian.txt
	! grep -q '^E:' build-package/lintian.txt

sanitize:
	@tools/install-deps program test clang
	cmake --preset sanitizer >/dev/null
	cmake --build --preset sanitizer -j$(JOBS)
	ctest --preset sanitizer -j$(JOBS)

tsan:
	@tools/install-deps program test clang
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j$(JOBS)
	ctest --preset tsan -j$(JOBS)

soak:
	@tools/install-deps program test
	$(CONFIGURE) -DPAGLET_TESTS=ON
	cmake --build $(BUILD) -j$(JOBS) --target paglet_soak
	seq $(SOAK_FIRST) $$(($(SOAK_FIRST) + $(SOAK_SEEDS) - 1)) | \
		xargs -P $(JOBS) -I{} $(BUILD)/tests/soak/paglet_soak {} 1 $(SOAK_KEYS)

fuzz:
	@tools/install-deps program test clang
	cmake --preset sanitizer >/dev/null
	cmake --build --preset sanitizer -j$(JOBS)
	fuzz/run build-sanitizer $(FUZZ_SECONDS)

format-check:
	@tools/install-deps format
	tools/check-format

clean:
	rm -rf $(BUILD) build-release build-sanitizer build-tsan build-package
