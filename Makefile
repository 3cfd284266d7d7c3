# Whole set-up on a fresh Debian 12 machine: `make run` (the main job) and `make test` (every test).
SHELL := /bin/bash
BUILD ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz

# Parallel jobs: one per core, but no more than the free memory holds at about 2.5 GiB per compile (an
# ASan compile of a batch of UI test sources takes up to that much; the build runs one sanitized link of
# up to 4.5 GB at a time beside them), and at least one. `make test JOBS=N` overrides.
ifeq ($(origin JOBS),undefined)
JOBS := $(shell n=$$(nproc); \
	m=$$(awk '/^MemAvailable:/ { print int($$2 / 2621440) }' /proc/meminfo 2>/dev/null); \
	[ -n "$$m" ] && [ "$$m" -lt "$$n" ] && n=$$m; \
	[ "$$n" -lt 1 ] && n=1; echo $$n)
endif

PACKAGES := g++ make cmake ninja-build pkg-config \
	libboost-json1.81-dev libboost1.81-dev libtsl-ordered-map-dev libutfcpp-dev libfmt-dev \
	zlib1g-dev libssl-dev libcurl4-openssl-dev libasio-dev libcpp-httplib-dev libpugixml-dev \
	libcli11-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev \
	libsdl2-dev xvfb xdotool x11-apps
# The fuzz targets build with clang 14 and its libFuzzer runtime (libclang_rt.fuzzer comes with
# libclang-rt-14-dev).
FUZZ_PACKAGES := clang libclang-rt-14-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps deps-fuzz configure build run test test-release build-asan test-asan bench fuzz-build fuzz format \
	format-check clean

# $(call install,PACKAGES): installs those that are missing; `apt-get update` runs once, and only then.
define install
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install,$(PACKAGES))

deps-fuzz: deps
	$(call install,$(FUZZ_PACKAGES))

# The run and test build optimises at the second level, which compiles about a seventh faster than the
# third; the benchmarks build apart at the third (`make bench`).
$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"

$(BUILD_ASAN)/build.ninja: | deps
	cmake -S . -B $(BUILD_ASAN) -G Ninja -DTORKA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

configure: deps $(BUILD)/build.ninja

build: configure
	$(call STAMP,build $(BUILD))
	cmake --build $(BUILD) -j $(JOBS)

# Builds only the program that it runs, not the tests and benchmarks; plays a battle of two AI players.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target torka cooked_datasheet
	./$(BUILD)/torka battle --ai

# Each stage's start time (UTC) goes into the log, for the time a run spends on each.
STAMP = @echo "== $$(date -u +%T) $(1)"

test-release: build
	$(call STAMP,ctest $(BUILD))
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build-asan: deps $(BUILD_ASAN)/build.ninja
	$(call STAMP,build $(BUILD_ASAN))
	cmake --build $(BUILD_ASAN) -j $(JOBS)

# With FUZZ_ALONGSIDE=1 (CI) the fuzz targets build while the sanitized tests run, at the lowest priority
# so that they take only the cores the tests leave idle, with half the jobs so that both fit in memory;
# the build's exit status goes to $(BUILD_FUZZ).rc, its output to $(BUILD_FUZZ).log.
test-asan: build-asan
ifdef FUZZ_ALONGSIDE
	rm -f $(BUILD_FUZZ).rc
	(nice -n 19 $(MAKE) --no-print-directory fuzz-build JOBS=$$(( ($(JOBS) + 1) / 2 )) > $(BUILD_FUZZ).log 2>&1; \
	  echo $$? > $(BUILD_FUZZ).rc) &
endif
	$(call STAMP,ctest $(BUILD_ASAN))
	cd $(BUILD_ASAN) && ctest --output-on-failure -j $(JOBS)
	$(call STAMP,done $(BUILD_ASAN))

test: format-check test-release test-asan

# The benchmarks run from a profile-guided build with link-time optimisation: instrumented programs play the
# battle benchmark once, then everything is rebuilt with the profiles.
BUILD_PGO ?= build-pgo
bench: deps
	rm -rf $(BUILD_PGO)/pgo
	cmake -S . -B $(BUILD_PGO) -G Ninja -DBUILD_TESTING=OFF -DTORKA_LTO=ON -DTORKA_PGO=generate
	cmake --build $(BUILD_PGO) -j $(JOBS) --target bench_BattleBench
	$(BUILD_PGO)/Bench/bench_BattleBench --benchmark_min_time=0.01 > /dev/null
	cmake -S . -B $(BUILD_PGO) -DTORKA_PGO=use
	cmake --build $(BUILD_PGO) -j $(JOBS)
	@for b in $(BUILD_PGO)/Bench/bench_*; do echo "== $$b"; $$b; done

# Builds every libFuzzer target (and only what they link) with clang and runs them all at once, each for FUZZ_SECONDS on its seed
# corpus Fuzz/corpus/<target>/ (new inputs go to $(BUILD_FUZZ)/corpus/<target>/, crash inputs to
# $(BUILD_FUZZ)/artifacts/). Fails when a target finds a crash, a leak or a broken invariant.
FUZZ_SECONDS ?= 20
fuzz-build: deps-fuzz
	$(call STAMP,build $(BUILD_FUZZ))
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -G Ninja -DTORKA_FUZZ=ON -DBUILD_TESTING=OFF -DTORKA_BENCH=OFF
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target $(basename $(notdir $(wildcard Fuzz/*.cpp)))

fuzz: fuzz-build
	$(call STAMP,run $(BUILD_FUZZ))
	@mkdir -p $(BUILD_FUZZ)/artifacts; pids=(); targets=(); \
	for src in Fuzz/*.cpp; do \
	  t=$$(basename $$src .cpp); mkdir -p $(BUILD_FUZZ)/corpus/$$t; \
	  $(BUILD_FUZZ)/Fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(BUILD_FUZZ)/artifacts/$$t- $(BUILD_FUZZ)/corpus/$$t Fuzz/corpus/$$t \
	    > $(BUILD_FUZZ)/$$t.log 2>&1 & \
	  pids+=($$!); targets+=($$t); \
	done; \
	failed=0; \
	for i in $${!pids[@]}; do \
	  t=$${targets[$$i]}; \
	  if wait $${pids[$$i]}; then \
	    echo "$$t: $$(grep -o 'number_of_executed_units: *[0-9]*' $(BUILD_FUZZ)/$$t.log | grep -o '[0-9]*$$') inputs, nothing found"; \
	  else \
	    echo "$$t: FAILED (log: $(BUILD_FUZZ)/$$t.log)"; tail -n 40 $(BUILD_FUZZ)/$$t.log; failed=1; \
	  fi; \
	done; \
	exit $$failed

# Formats the tracked sources with the repository's .clang-format; installs clang-format first when it is
# missing (by hand on Debian: apt-get install clang-format).
format:
	$(call install,clang-format)
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

# Fails when a tracked source differs from what `make format` would write (clang-format names each place).
format-check:
	$(call install,clang-format git)
	git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_PGO) $(BUILD_FUZZ)
