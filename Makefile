# `make run` and `make test` are all a newcomer needs; everything else is CMake.
BUILD     ?= build
BUILD_SAN ?= build-sanitize
BUILD_WIN ?= build-windows
JOBS      ?= $(shell nproc)

PREFIX    ?= /usr/local
# Our own builds make warnings errors; a packager's cmake call does not.
OURS      := -DTARNWICK_WERROR=ON

.PHONY: all deps build run test test-native test-windows windows test-sanitize test-thread build-release bench fuzz install package clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(OURS) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The window always ends with status 1, as it always has; that is not a failure.
run: build
	@$(BUILD)/app/gtk/tarnwick || [ $$? -eq 1 ]

test: test-native test-windows test-thread

test-native: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# tarnwick.exe and the tests for Windows, cross-built with mingw-w64.
windows: deps
	cmake -S . -B $(BUILD_WIN) $(OURS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD_WIN) -j $(JOBS)

# The same tests on Windows' own conversion and cipher services, under Wine.
test-windows: windows
	WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" ctest --test-dir $(BUILD_WIN) --output-on-failure

test-sanitize: deps
	cmake -S . -B $(BUILD_SAN) $(OURS) -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON -DTARNWICK_BENCH=OFF >/dev/null
	cmake --build $(BUILD_SAN) -j $(JOBS)
	ctest --test-dir $(BUILD_SAN) --output-on-failure -j $(JOBS)

# The threaded code under ThreadSanitizer (Clang): the evaluator with its helper,
# the window loop's presenter, the matching and large-stack threads, the
# cancelled and concurrent matches, and the libraries' answers. Left out: the
# tests of a recursion millions of frames deep, which ThreadSanitizer's own
# record of the calls (a fixed number of frames per thread) cannot follow.
BUILD_THREAD ?= build-thread
THREAD_TESTS := ^(Evaluator|BoxesPresenter|Modes/PreparedState|LargeStack|Guards|LibraryEngines|KeptCasesInTheEvaluator|Keys/CasesOnEveryKey)\.
DEEP_TESTS := ^(LargeStack\.ALargeStackThreadsMatchesNeedNoHandOff|Guards\.(MebibyteTextsGiveTheirResult|RecursionDeeperThanTheStackStopsWithCode12|TextsFarBeyondTheWindowsLimitStillMatch|AMatchDeeperThanTheCallersStackAllowsStillMatches|HugePatternsAreRefusedNotCrashed))$$
test-thread: deps
	cmake -S . -B $(BUILD_THREAD) $(OURS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_THREAD_SANITIZE=ON -DTARNWICK_BENCH=OFF \
	      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	cmake --build $(BUILD_THREAD) -j $(JOBS) --target core_tests app_tests library_engines_tests
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --test-dir $(BUILD_THREAD) --output-on-failure -j $(JOBS) \
	      -R '$(THREAD_TESTS)' -E '$(DEEP_TESTS)'

# The optimised builds that warn differently from ours (GCC's -O3 inlining,
# Clang), built with warnings as errors so that neither breaks unseen.
build-release: deps
	cmake -S . -B build-release-gcc $(OURS) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc >/dev/null
	cmake --build build-release-gcc -j $(JOBS)
	cmake -S . -B build-release-clang $(OURS) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
	cmake --build build-release-clang -j $(JOBS)

# The libFuzzer targets, each run for FUZZ_SECONDS from its last corpus (build-fuzz/corpus/TARGET)
# and the seeds committed beside it (tests/fuzz/corpus/TARGET), with the expression grammar's dictionary.
# An input that runs into the work limit three times takes some 20 s under the sanitizers: no timeout.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := search_replace_fuzz parsers_fuzz furthest_point_fuzz match_fuzz growth_fuzz cipher_fuzz suite_file_fuzz
fuzz: deps
	cmake -S . -B build-fuzz $(OURS) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	      -DTARNWICK_FUZZ=ON -DTARNWICK_TESTS=OFF -DTARNWICK_BENCH=OFF >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	for target in $(FUZZ_TARGETS); do \
	    dict=tests/fuzz/expression.dict; [ -f tests/fuzz/$${target%_fuzz}.dict ] && dict=tests/fuzz/$${target%_fuzz}.dict; \
	    mkdir -p build-fuzz/corpus/$$target && \
	    build-fuzz/tests/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -timeout=60 -rss_limit_mb=4096 \
	        -artifact_prefix=build-fuzz/ -dict=$$dict build-fuzz/corpus/$$target \
	        $$([ -d tests/fuzz/corpus/$$target ] && echo tests/fuzz/corpus/$$target) || exit 1; \
	done

# DESTDIR, when given, is put before PREFIX, as packagers expect.
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# build/tarnwick_1.2_amd64.deb, build-windows/tarnwick-1.2-windows-x86_64.zip and
# build-windows/tarnwick-1.2-x64.msi (built with the program), with the MSI's SHA-256.
package: build windows
	cd $(BUILD) && cpack -G DEB
	cd $(BUILD_WIN) && cpack -G ZIP
	@cd $(BUILD_WIN) && sha256sum tarnwick-*-x64.msi
	@cd $(BUILD_WIN) && msiinfo export tarnwick-*-x64.msi Property | tr -d '\r' | \
	    awk -F'\t' '$$1 == "ARPSIZE" { print "Installed apps: install location C:\\Program Files\\Tarnwick\\, estimated size " $$2 " KB" }'

bench: build windows
	$(BUILD)/bench/tarnwick-bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
	bench/window_keystrokes.sh $(BUILD)/app/gtk/tarnwick
	TARNWICK_BENCH_MODE=search TARNWICK_BENCH_CASES="1 KB,1 MiB" bench/window_keystrokes.sh $(BUILD)/app/gtk/tarnwick
	WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wine $(BUILD_WIN)/bench/tarnwick-evaluation-timing.exe
	bench/dialog_keystrokes.sh $(BUILD_WIN)/app/win32/tarnwick.exe $(BUILD_WIN)/tests/app/win32/dialog_probe.exe

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_WIN) $(BUILD_THREAD) build-release-gcc build-release-clang build-fuzz
