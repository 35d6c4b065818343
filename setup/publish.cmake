# Puts the release files, built, signed and summed in FILES_DIR, into DIST as
# one set: they are copied into a folder beside DIST, checked against their
# SHA256SUMS there, and only then take DIST's place. Whoever looks at DIST,
# during a run or after a failed one, finds the previous complete set or (for
# the moment between the two renames) nothing, never a mix. The modes are
# set, not left to the umask: a release folder is read by others.
#   cmake -DFILES_DIR=... -DDIST=... -DFILES=a;b;c -DCHECKSUMS=name -DSIGNED=ON|OFF -DWINGET=ON|OFF -P publish.cmake
cmake_minimum_required(VERSION 3.25)
cmake_path(SET dist NORMALIZE ${DIST})
# The folders beside it are named after it: no trailing slash.
string(REGEX REPLACE "(.)/+$" "\\1" dist ${dist})
set(new ${dist}.new)
set(old ${dist}.old)

set(file_mode PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(folder_mode PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

function(refuse message)
  file(REMOVE_RECURSE ${new})
  message(FATAL_ERROR "${message}; ${dist} is left as it was")
endfunction()

# What an interrupted run left beside DIST is of no use now.
file(REMOVE_RECURSE ${new} ${old})
file(MAKE_DIRECTORY ${new})
file(CHMOD ${new} ${folder_mode})
foreach(name IN LISTS FILES CHECKSUMS)
  file(COPY_FILE ${FILES_DIR}/${name} ${new}/${name})
  file(CHMOD ${new}/${name} ${file_mode})
endforeach()

# Every line of SHA256SUMS must hold for the copies, and every file have one.
file(STRINGS ${new}/${CHECKSUMS} lines)
set(summed "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([0-9a-f]+)  (.+)$")
    refuse("${CHECKSUMS}: a line not of the form `sha256sum -c` reads: ${line}")
  endif()
  set(expected ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  file(SHA256 ${new}/${name} actual)
  if(NOT actual STREQUAL expected)
    refuse("${CHECKSUMS}: ${name} does not match its line")
  endif()
  list(APPEND summed ${name})
endforeach()
foreach(name IN LISTS FILES)
  if(NOT name IN_LIST summed)
    refuse("${CHECKSUMS} has no line for ${name}")
  endif()
endforeach()

if(EXISTS ${dist})
  file(RENAME ${dist} ${old})
endif()
file(RENAME ${new} ${dist})
file(REMOVE_RECURSE ${old})

if(SIGNED)
  message(STATUS "Release files in ${dist}, signed and verified")
else()
  message(STATUS "Release files in ${dist}, nothing signed (no SIGN_CERT given)")
endif()
if(NOT WINGET)
  message(STATUS "No winget manifests (no RELEASE_URL given)")
endif()
