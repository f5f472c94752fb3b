# Velmora Admin Panel — one entry point for building, running and testing.
SHELL := /bin/bash
JOBS ?= $(shell nproc)

# Build settings (see README): the REST service and the updater.
VELMORA_API_URL ?= http://127.0.0.1:8000
export VELMORA_API_URL
VELMORA_UPDATE_ENDPOINT ?= https://updates.velmora.uz/admin/latest.json
VELMORA_UPDATE_PUBKEY ?=

# The tests drive build/velmora; its start-up update check must stay on this machine.
test: VELMORA_UPDATE_ENDPOINT = https://127.0.0.1:9/latest.json

CMAKE_SETTINGS = -DVELMORA_DIST_DIR=$(CURDIR)/dist -DVELMORA_UPDATE_ENDPOINT=$(VELMORA_UPDATE_ENDPOINT) \
	-DVELMORA_UPDATE_PUBKEY=$(VELMORA_UPDATE_PUBKEY)

.PHONY: demo deps build ui native native-test windows-check run demo test typecheck test-native test-ui test-e2e test-system property-seeds bench bench-loop fuzz clean

deps:
	@tools/deps.sh
	@if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then npm ci --no-audit --no-fund --loglevel=error; fi

build: deps ui native

ui:
	@npx vite build --logLevel warn

native: ui
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=ON $(CMAKE_SETTINGS) >/dev/null
	@cmake --build build -j $(JOBS)

# Sanitizers and the test-only settings; its tests run in `make test`.
native-test: ui
	@cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_TEST_SETTINGS=ON -DVELMORA_TESTS=ON $(CMAKE_SETTINGS) >/dev/null
	@cmake --build build-test -j $(JOBS)

# The Windows forms of the spooler and installer back ends must keep compiling.
windows-check:
	@cmake -S cross -B build-windows -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cross/mingw-toolchain.cmake >/dev/null
	@cmake --build build-windows -j $(JOBS)

run: build
	./build/velmora

test: deps build typecheck native-test windows-check test-native test-ui test-e2e test-system

test-native:
	ctest --test-dir build --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-test --output-on-failure -j $(JOBS)

typecheck:
	npx vue-tsc --noEmit -p tsconfig.json

test-ui:
	npx vitest run --config vitest.config.ts

test-e2e:
	npx vitest run --config vitest.e2e.config.ts

# Every property test file under 20 fresh seeds, each printed so a failure replays; not in `make test`.
property-seeds:
	@tools/property-seeds.sh

test-system:
	DBUS_SESSION_BUS_ADDRESS=disabled: xvfb-run -a -s "-screen 0 1920x1080x24" npx vitest run --config vitest.system.config.ts

bench: deps ui
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON -DVELMORA_TESTS=OFF $(CMAKE_SETTINGS) >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in bench/*/run.sh; do [ -x "$$b" ] && "$$b" || true; done

# libFuzzer harnesses of the bridge reader, the receipt renderer, a print call and the signature
# reader, from seeds of the costly shapes up to the message bound: a short run of each
# (FUZZ_SECONDS=N for longer), each one's summary printed. Installs clang for itself; CI does not run it.
fuzz:
	@tools/deps.sh fuzz
	@tests/fuzz/run.sh

# `make test` from a fresh clone on two cores, timed; `make bench` prints the last figure.
bench-loop:
	@bench/loop/measure.sh

clean:
	rm -rf build build-test build-bench build-windows build-fuzz dist

# The program against the stand-in REST service, for trying it without a restaurant's service.
demo: build
	@tests/fake-service/demo.sh
