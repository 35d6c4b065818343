# The list of checksums of the release files (product.cmake names it), in the
# form `sha256sum -c` reads: digest, two spaces, file name; one line per
# file, by name.
#   cmake -DDIST=... -DFILES=a;b;c -DCHECKSUMS=name -P checksums.cmake
set(text "")
set(names ${FILES})
list(SORT names)
foreach(name IN LISTS names)
  file(SHA256 ${DIST}/${name} digest)
  string(APPEND text "${digest}  ${name}\n")
endforeach()
file(WRITE ${DIST}/${CHECKSUMS} "${text}")
