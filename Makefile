# Two commands do everything on a fresh machine:
#   make run   builds fitwave and runs the bundled example in build/example: the
#              run, its report, its motion matched and reported, an 11-motion suite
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
# What the package manager, the build and the commands print goes to the log.
RUN_LOG = $(BUILD)/make-run.log
run:
	@mkdir -p $(BUILD) && : > $(RUN_LOG)
	@echo "make run: installing what is missing and building (log: $(RUN_LOG)) ..."
	@$(MAKE) --no-print-directory build >> $(RUN_LOG) 2>&1 || { tail -n 20 $(RUN_LOG); echo "make run: the build failed; the whole log is $(RUN_LOG)"; exit 1; }
	@bash tools/run_example.sh $(BUILD) $(RUN_LOG)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: deps
	@JOBS=$(JOBS) bash bench/run_bench.sh $(BUILD)

clean:
	rm -rf $(BUILD)
