# Invólucro fino sobre o CMake. `make run` e `make test` instalam o que faltar.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps build run test bench test-windows fuzz clean

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/app/velmora-quiz

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)
	$(MAKE) test-windows

bench: build
	bash scripts/bench.sh $(BUILD)

test-windows: deps
	bash scripts/test-windows.sh

fuzz:
	bash scripts/fuzz.sh

clean:
	rm -rf $(BUILD) build-windows build-fuzz
