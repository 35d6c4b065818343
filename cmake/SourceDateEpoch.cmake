# TESSAVEL_SOURCE_DATE_EPOCH: the time every time stamp in the release files
# takes, so that two builds of one commit give the same bytes.
# SOURCE_DATE_EPOCH when the caller sets it, else the commit's time, else (a
# tree outside git) a fixed time, 1980-01-01, the earliest a zip member can
# hold. TESSAVEL_SOURCE_DATE: the same as "YYYY-MM-DD hh:mm:ss", in UTC.
include_guard(GLOBAL)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(TESSAVEL_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git log -1 --format=%ct
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE TESSAVEL_SOURCE_DATE_EPOCH
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_result)
  if(NOT git_result EQUAL 0 OR NOT TESSAVEL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    set(TESSAVEL_SOURCE_DATE_EPOCH 315532800)
  endif()
endif()

# string(TIMESTAMP) gives the time SOURCE_DATE_EPOCH names, when it is set.
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${TESSAVEL_SOURCE_DATE_EPOCH})
string(TIMESTAMP TESSAVEL_SOURCE_DATE "%Y-%m-%d %H:%M:%S" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
if(saved_epoch STREQUAL "")
  unset(ENV{SOURCE_DATE_EPOCH})
endif()
