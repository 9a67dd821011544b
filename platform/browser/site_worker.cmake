# Writes the site's service worker from its template (cmake -P): the list
# of the site's files and a version made of their contents.
#
#   cmake -DSITE=dir -DTEMPLATE=service-worker.js.in -DOUTPUT=service-worker.js
#         -DFILES="a;b;c" -P site_worker.cmake
set(hashes "")
set(quoted "'./'")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 ZAVOVU_SITE_VERSION)
set(ZAVOVU_SITE_FILES ${quoted})
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
