# Writes the application's Info.plist from its template, naming the commit the build is made from under
# MendraGitSHA. Run as a script (cmake -P) on every build, so the commit is the one built, not the one configured:
#   -DTEMPLATE=<Info.plist with @MENDRA_GIT_SHA_ENTRY@ left in it> -DOUTPUT=<Info.plist> -DSOURCE_DIR=<checkout>
#   -DGIT=<git program, may be empty>
# Outside a git checkout of SOURCE_DIR (a source tarball, no git) the key is left out. The file is only rewritten
# when its text changes.
set(MENDRA_GIT_SHA_ENTRY "")
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top RESULT_VARIABLE top_result OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --verify HEAD
                  OUTPUT_VARIABLE sha RESULT_VARIABLE sha_result OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  file(REAL_PATH "${SOURCE_DIR}" source_real)
  if(top_result EQUAL 0 AND sha_result EQUAL 0 AND sha MATCHES "^[0-9a-f]+$")
    file(REAL_PATH "${top}" top_real)
    # A tarball unpacked inside some other repository is not that repository's commit.
    if(top_real STREQUAL source_real)
      set(MENDRA_GIT_SHA_ENTRY "  <key>MendraGitSHA</key>\n  <string>${sha}</string>")
    endif()
  endif()
endif()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
