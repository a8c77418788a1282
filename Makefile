# make run   builds PAGLET and shows its own help document
# make test  builds everything and runs every test
# make fuzz  builds the fuzz targets with clang in ./build-fuzz and runs each
#            for FUZZ_SECONDS
BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20

.PHONY: deps build test run bench fuzz clean

deps:
	@tools/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

run: build
	$(BUILD)/paglet doc/paglet.doc

bench: build
	bench/run $(BUILD)

fuzz:
	@tools/install-deps fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DPAGLET_FUZZ=ON -DPAGLET_TESTS=OFF -DPAGLET_BENCH=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j$(JOBS)
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
