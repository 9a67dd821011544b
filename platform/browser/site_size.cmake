# Measures the site as a visitor fetches it (cmake -P): its files' bytes,
# and their bytes gzipped one by one as a server sends them, written to
# REPORT and shown; the build stops when the gzipped site is over BUDGET
# bytes.
#
#   cmake -DSITE=dir -DREPORT=site-size.txt -DBUDGET=bytes -P site_size.cmake
file(GLOB files LIST_DIRECTORIES false ${SITE}/*)
set(bytes 0)
set(gzipped 0)
foreach(file ${files})
  file(SIZE ${file} size)
  math(EXPR bytes "${bytes} + ${size}")
  execute_process(COMMAND gzip -9 -n -c ${file} COMMAND wc -c OUTPUT_VARIABLE packed RESULT_VARIABLE failed
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "cannot gzip ${file}")
  endif()
  math(EXPR gzipped "${gzipped} + ${packed}")
endforeach()
math(EXPR kb "(${bytes} + 512) / 1024")
math(EXPR gzip_kb "(${gzipped} + 512) / 1024")
math(EXPR budget_kb "${BUDGET} / 1024")
set(line "The site: ${kb} KB, ${gzip_kb} KB with gzip (budget ${budget_kb} KB with gzip)")
file(WRITE ${REPORT} "${line}\nbytes ${bytes}\ngzip ${gzipped}\n")
message(STATUS "${line}")
if(gzipped GREATER BUDGET)
  message(FATAL_ERROR "The site is ${gzipped} bytes with gzip, over its budget of ${BUDGET}")
endif()
