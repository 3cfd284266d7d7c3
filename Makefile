# Whole set-up on a fresh Debian 12 machine: `make run` (the main job) and `make test` (every test).
SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD ?= build
BUILD_ASAN ?= build-asan

PACKAGES := g++ make cmake ninja-build pkg-config \
	libboost-json1.81-dev libboost1.81-dev libtsl-ordered-map-dev libutfcpp-dev libfmt-dev \
	zlib1g-dev libssl-dev libcurl4-openssl-dev libasio-dev libcpp-httplib-dev libpugixml-dev \
	libcli11-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps configure build run test test-release test-asan bench fuzz format clean

# Installs only what is missing; `apt-get update` runs once, and only then.
deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja

$(BUILD_ASAN)/build.ninja: | deps
	cmake -S . -B $(BUILD_ASAN) -G Ninja -DTORKA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/torka battle

test-release: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps $(BUILD_ASAN)/build.ninja
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	cd $(BUILD_ASAN) && ctest --output-on-failure -j $(JOBS)

test: test-release test-asan

# The benchmarks run from a profile-guided build: instrumented programs play the battle benchmark once,
# then everything is rebuilt with the profiles.
BUILD_PGO ?= build-pgo
bench: deps
	rm -rf $(BUILD_PGO)/pgo
	cmake -S . -B $(BUILD_PGO) -G Ninja -DBUILD_TESTING=OFF -DTORKA_PGO=generate
	cmake --build $(BUILD_PGO) -j $(JOBS) --target bench_BattleBench
	$(BUILD_PGO)/Bench/bench_BattleBench --benchmark_min_time=0.01 > /dev/null
	cmake -S . -B $(BUILD_PGO) -DTORKA_PGO=use
	cmake --build $(BUILD_PGO) -j $(JOBS)
	@for b in $(BUILD_PGO)/Bench/bench_*; do echo "== $$b"; $$b; done

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTORKA_FUZZ=ON -DBUILD_TESTING=OFF -DTORKA_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_PGO) build-fuzz
