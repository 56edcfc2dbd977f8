# The two commands a new user needs: `make play` and `make test`.
# Both start from a fresh Debian 12 machine: they install what is missing first.

BUILD     := build
ASAN      := build-asan
RELEASE   := build-release
JOBS      ?= $(shell nproc)
GENERATOR := -G Ninja

.PHONY: play test bench deps configure build assets contact-sheet soak fuzz clean

deps:
	@./scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLP_BUILD_TESTS=OFF -DLP_BUILD_BENCH=OFF > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

assets: configure
	@cmake --build $(BUILD) -j $(JOBS) --target assets

play: build
	@$(BUILD)/letterpaws $(ARGS)

# Tests run in a sanitizer build; the assets are generated once, by the plain build.
test: assets
	@cmake -S . -B $(ASAN) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DLP_SANITIZE=ON -DLP_WERROR=ON \
	  -DLP_BUILD_ASSETGEN=OFF -DLP_BUILD_BENCH=OFF -DLP_ASSET_DIR=$(CURDIR)/$(BUILD)/assets > /dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	@cd $(ASAN) && ctest --output-on-failure -j $(JOBS) --timeout 900

bench: assets
	@cmake -S . -B $(RELEASE) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DLP_BUILD_ASSETGEN=OFF \
	  -DLP_BUILD_TESTS=OFF -DLP_ASSET_DIR=$(CURDIR)/$(BUILD)/assets > /dev/null
	@cmake --build $(RELEASE) -j $(JOBS)
	@./bench/run.sh $(RELEASE)

contact-sheet: configure
	@cmake --build $(BUILD) -j $(JOBS) --target contact-sheet

# libFuzzer runs of the file loaders (clang), FUZZ_SECONDS each; findings land in build-fuzz/.
FUZZ         := build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLP_BUILD_FUZZ=ON \
	  -DLP_BUILD_TESTS=OFF -DLP_BUILD_BENCH=OFF -DLP_BUILD_ASSETGEN=OFF -DLP_BUILD_DESKTOP=OFF > /dev/null
	@cmake --build $(FUZZ) -j $(JOBS)
	@for target in skeleton_json atlas particle_plist; do \
	  mkdir -p $(FUZZ)/corpus/$$target && \
	  (cd $(FUZZ) && ./tests/fuzz/$${target}_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
	    corpus/$$target $(CURDIR)/tests/fuzz/corpus/$$target) || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(ASAN) $(RELEASE) $(FUZZ)
