# Two commands do everything on a fresh machine:
#   make run   builds fitwave and runs it on the bundled example in build/example
#   make test  builds and runs every test
#   make bench builds and runs the benchmarks and prints the speed-ups
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build run test bench clean

deps:
	@bash tools/deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# The example runs in a scratch copy so the repository is never written into.
run: build
	@rm -rf $(BUILD)/example && mkdir -p $(BUILD)/example
	@cp examples/data_wave.txt examples/target_spectrum.txt $(BUILD)/example/
	@cd $(BUILD)/example && printf '\n' | ../fitwave
	@cd $(BUILD)/example && ../tools/fitwave-report
	@echo "Results and report (report.txt, report.png, report.svg) are in $(BUILD)/example"

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: deps
	@JOBS=$(JOBS) bash bench/run_bench.sh $(BUILD)

clean:
	rm -rf $(BUILD)
