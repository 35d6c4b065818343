# Tessavel's entry point. `make test` installs what is missing, builds the
# four targets and runs every test, the release tests last; `make dist` puts
# the release files in build/dist (signed with SIGN_CERT=file.pfx
# SIGN_PASS_FILE=file, or SIGN_CERT=cert.pem SIGN_KEY=key.pem; a time stamp
# from SIGN_TIMESTAMP_URL; winget's manifests with RELEASE_URL=address of the
# download folder); `make bench` prints the digest figures.
# `make release-files` is dist's last step alone, on the Windows builds as
# they are; DIST_DIR and RELEASE_DIR (the release project's build folder)
# move it elsewhere, as the release tests do.
PRESETS := native win-x86 win-x64 win-arm64
JOBS    ?= $(shell nproc)
DIST_DIR    = $(CURDIR)/build/dist
RELEASE_DIR = $(CURDIR)/build/release
X86_BUILD   = $(CURDIR)/build/win-x86
X64_BUILD   = $(CURDIR)/build/win-x64
ARM64_BUILD = $(CURDIR)/build/win-arm64

.PHONY: all setup build test test-release bench demo dist release-files clean

# The release project (setup/) takes the three Windows builds.
# ABOUT_URL and HELP_URL, the project's home page and help, go into the
# Uninstall entry (URLInfoAbout, HelpLink) when set.
RELEASE_FLAGS = -G Ninja -DTESSAVEL_X86_BUILD=$(abspath $(X86_BUILD)) -DTESSAVEL_X64_BUILD=$(abspath $(X64_BUILD)) \
  -DTESSAVEL_ARM64_BUILD=$(abspath $(ARM64_BUILD)) \
  -DTESSAVEL_DIST_DIR=$(abspath $(DIST_DIR)) -DTESSAVEL_ABOUT_URL=$(ABOUT_URL) -DTESSAVEL_HELP_URL=$(HELP_URL)
# File names only: the password stays in its file.
SIGN_FLAGS = -DTESSAVEL_SIGN_CERT=$(if $(SIGN_CERT),$(abspath $(SIGN_CERT))) \
  -DTESSAVEL_SIGN_KEY=$(if $(SIGN_KEY),$(abspath $(SIGN_KEY))) \
  -DTESSAVEL_SIGN_PASS_FILE=$(if $(SIGN_PASS_FILE),$(abspath $(SIGN_PASS_FILE))) \
  -DTESSAVEL_SIGN_TIMESTAMP_URL=$(SIGN_TIMESTAMP_URL)
NO_SIGN_FLAGS = -DTESSAVEL_SIGN_CERT= -DTESSAVEL_SIGN_KEY= -DTESSAVEL_SIGN_PASS_FILE= -DTESSAVEL_SIGN_TIMESTAMP_URL=
# Where the release files are downloaded from: winget's manifests name it.
RELEASE_URL_FLAGS = -DTESSAVEL_RELEASE_URL=$(RELEASE_URL)

all: build

setup:
	@scripts/setup.sh

build: $(addprefix build-,$(PRESETS))

build-%: setup
	cmake --preset $*
	cmake --build --preset $* -j $(JOBS)

test: $(addprefix test-,$(PRESETS)) test-release

# One test run at a time in each build folder: a second run there would end
# the first one's Wine session (wine.session.end) and remove and remake the
# release tests' prefixes and folders under the tests still using them. An
# overlapping run waits for the lock instead.
RUN_ALONE = flock $(CURDIR)/build/$(1)/test-run.lock

test-%: build-%
	$(call RUN_ALONE,$*) ctest --preset $* -j $(JOBS)

# The setup and the release files, tested in Wine prefixes of their own.
test-release: build-win-x86 build-win-x64 build-win-arm64
	cmake -S setup -B build/release $(RELEASE_FLAGS) $(NO_SIGN_FLAGS) -DTESSAVEL_RELEASE_URL=
	cmake --build build/release -j $(JOBS)
	$(call RUN_ALONE,release) ctest --test-dir build/release -j $(JOBS) --output-on-failure

demo:
	@scripts/setup.sh
	@scripts/demo.sh $(FILES)

dist: setup
	@for preset in win-x86 win-x64 win-arm64; do \
	  cmake --preset $$preset >/dev/null && cmake --build --preset $$preset --target dist -j $(JOBS) || exit 1; \
	done
	@$(MAKE) --no-print-directory release-files

release-files:
	@cmake -S setup -B $(RELEASE_DIR) $(RELEASE_FLAGS) $(SIGN_FLAGS) $(RELEASE_URL_FLAGS) >/dev/null
	@cmake --build $(RELEASE_DIR) --target release
	@ls -l $(DIST_DIR)

bench: build
	@scripts/bench.sh

clean:
	rm -rf build
