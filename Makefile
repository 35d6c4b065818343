# Tessavel's entry point. `make test` installs what is missing, builds the
# three targets and runs every test; `make bench` prints the digest figures.
PRESETS := native win-x86 win-x64
JOBS    ?= $(shell nproc)

.PHONY: all setup build test bench demo dist clean

all: build

setup:
	@scripts/setup.sh

build: $(addprefix build-,$(PRESETS))

build-%: setup
	cmake --preset $*
	cmake --build --preset $* -j $(JOBS)

test: $(addprefix test-,$(PRESETS))

test-%: build-%
	ctest --preset $* -j $(JOBS)

demo:
	@scripts/setup.sh
	@scripts/demo.sh $(FILES)

dist: setup
	@for preset in win-x86 win-x64; do \
	  cmake --preset $$preset >/dev/null && cmake --build --preset $$preset --target dist -j $(JOBS) || exit 1; \
	done
	@ls -l build/win-x86/Tessavel-*-x86.zip build/win-x64/Tessavel-*-x64.zip

bench: build
	@scripts/bench.sh

clean:
	rm -rf build
