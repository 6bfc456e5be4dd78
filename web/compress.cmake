# The compressed copies of one file of the site, FILE.gz and FILE.br, which
# the server sends to a browser that takes them:
#   cmake -DFILE=... -P compress.cmake
foreach(tool gzip brotli)
  if(tool STREQUAL gzip)
    set(command gzip -9 -n -c ${FILE})
    set(out ${FILE}.gz)
  else()
    set(command brotli -q 11 -c ${FILE})
    set(out ${FILE}.br)
  endif()
  execute_process(COMMAND ${command} OUTPUT_FILE ${out}.part RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${tool} failed on ${FILE}")
  endif()
  file(RENAME ${out}.part ${out})
endforeach()
