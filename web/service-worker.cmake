# Writes the page's service worker (sw.js) from web/sw.js.in: the SHA-256 of
# each of the page's files, and the build's version, the SHA-256 of those.
#
# cmake -DTEMPLATE=web/sw.js.in -DDIR=build-web/web -DFILES="index.html;..." -P web/service-worker.cmake
set(entries "")
set(all "")
foreach(name ${FILES})
  file(SHA256 ${DIR}/${name} hash)
  string(APPEND entries "    '${name}': '${hash}',\n")
  string(APPEND all "${name} ${hash}\n")
endforeach()
string(REGEX REPLACE ",\n$" "" MANCALA_WEB_FILES "${entries}")
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 MANCALA_WEB_VERSION)
configure_file(${TEMPLATE} ${DIR}/sw.js @ONLY)
