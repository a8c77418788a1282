# make run   builds PAGLET and shows its own help document
# make test  builds everything and runs every test
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build test run bench clean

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

clean:
	rm -rf $(BUILD)
