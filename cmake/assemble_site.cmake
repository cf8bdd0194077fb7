# Puts the page together (cmake -P): the page's files from src/frontends/web/site, the font
# subset, the icons drawn from icon.svg, and the service worker with the site's file list and
# a version that changes with any file, so a phone that played offline fetches the new game.
# The test site gets everything but its own module. The page's scripts go into one module,
# page.js (tools/web/bundle.py), so that a first visit makes few requests. Last, a gzip and a
# brotli copy of each file beside it (tools/web/precompress.py), for a server that sends them
# packed. The style sheet, the scripts, the data package and the font go into index.html.

set(page ${SOURCE}/src/frontends/web/site)
file(GLOB page_files RELATIVE ${page} ${page}/*)
list(REMOVE_ITEM page_files sw.js index.html style.css)  # the page is written below
foreach(name IN LISTS page_files)
  file(COPY_FILE ${page}/${name} ${SITE}/${name} ONLY_IF_DIFFERENT)
endforeach()

# The labels' font: DejaVu Sans Bold, as on the desktop, cut down to the characters a label
# can hold (Latin, punctuation, arrows), as WOFF2. Without its hinting instructions: half the
# bytes (9 KB against 20 KB), and browsers draw it at the page's sizes without them (most
# ignore TrueType hints).
set(font ${SITE}/fonts/game.woff2)
set(font_source /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(font_options --unicodes=U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201D,U+2022,U+2026,U+2190-2193,U+00D7
    --layout-features=kern,liga --no-hinting --desubroutinize --flavor=woff2)
set(font_stamp ${SITE}/../font-options.txt)  # the options the font was made with
set(font_made "")
if(EXISTS ${font_stamp})
  file(READ ${font_stamp} font_made)
endif()
if(NOT EXISTS ${font} OR ${font_source} IS_NEWER_THAN ${font} OR NOT font_made STREQUAL "${font_options}")
  file(MAKE_DIRECTORY ${SITE}/fonts)
  execute_process(
    COMMAND ${PYTHON} -m fontTools.subset ${font_source} ${font_options} --output-file=${font}
    RESULT_VARIABLE failed ERROR_VARIABLE messages)
  if(failed)
    message(FATAL_ERROR "cannot make the font subset: ${messages}")
  endif()
  file(WRITE ${font_stamp} "${font_options}")
endif()

foreach(size 192 512)
  if(NOT EXISTS ${page}/icon.svg)
    break()
  endif()
  set(icon ${SITE}/icon-${size}.png)
  if(NOT EXISTS ${icon} OR ${page}/icon.svg IS_NEWER_THAN ${icon})
    execute_process(COMMAND ${RSVG} -w ${size} -h ${size} ${page}/icon.svg -o ${icon} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "cannot draw ${icon}")
    endif()
  endif()
endforeach()

function(write_service_worker dir)
  file(GLOB_RECURSE files RELATIVE ${dir} ${dir}/*)
  list(REMOVE_ITEM files sw.js whisker-run.js whisker-run.data fonts/game.woff2)  # in index.html
  list(FILTER files EXCLUDE REGEX "\\.(gz|br)$")
  list(SORT files)
  set(hashes "")
  set(names "\"./\"")
  foreach(name IN LISTS files)
    file(SHA256 ${dir}/${name} hash)
    string(APPEND hashes "${name}:${hash}\n")
    string(APPEND names ", \"${name}\"")
  endforeach()
  string(SHA256 version "${hashes}")
  string(SUBSTRING ${version} 0 16 version)
  file(READ ${page}/sw.js text)
  string(REPLACE "@WR_VERSION@" "${version}" text "${text}")
  string(REPLACE "@WR_FILES@" "[${names}]" text "${text}")
  file(WRITE ${dir}/sw.js.new "${text}")
  file(COPY_FILE ${dir}/sw.js.new ${dir}/sw.js ONLY_IF_DIFFERENT)
  file(REMOVE ${dir}/sw.js.new)
endfunction()

# The sizes of the module and its data as the page unpacks them, for its loading bar: behind
# a server that packs them, the download's length is the packed one.
function(write_download_sizes dir)
  file(SIZE ${dir}/whisker-run.wasm wasm)
  file(SIZE ${dir}/whisker-run.data data)
  file(WRITE ${dir}/download_sizes.js.new
    "// Written by the build: the bytes of each download the loading bar counts, unpacked.\n"
    "export const DOWNLOAD_SIZES = { 'whisker-run.wasm': ${wasm}, 'whisker-run.data': ${data} };\n")
  file(COPY_FILE ${dir}/download_sizes.js.new ${dir}/download_sizes.js ONLY_IF_DIFFERENT)
  file(REMOVE ${dir}/download_sizes.js.new)
endfunction()

file(GLOB_RECURSE site_files RELATIVE ${SITE} ${SITE}/*)
foreach(name IN LISTS site_files)
  if(NOT name MATCHES "^(whisker-run\\.(js|wasm|data)|whisker-run-art\\.json|sw\\.js|download_sizes\\.js|first_scene\\.js|page\\.js)$" AND NOT name MATCHES "\\.(gz|br)$")
    get_filename_component(sub ${TEST_SITE}/${name} DIRECTORY)
    file(MAKE_DIRECTORY ${sub})
    file(COPY_FILE ${SITE}/${name} ${TEST_SITE}/${name} ONLY_IF_DIFFERENT)
  endif()
endforeach()

write_download_sizes(${SITE})
write_download_sizes(${TEST_SITE})

# The first scene's pictures and where they lie in each site's data package; the other
# pictures, which the page fetches after its first frame.
foreach(dir ${SITE} ${TEST_SITE})
  file(COPY_FILE ${REST_ART} ${dir}/whisker-run-art.json ONLY_IF_DIFFERENT)
  execute_process(COMMAND ${PYTHON} ${SOURCE}/tools/web/first_scene.py ${FIRST_SCENE} ${dir}/whisker-run.js
                          ${dir}/first_scene.js
    RESULT_VARIABLE failed ERROR_VARIABLE messages)
  if(failed)
    message(FATAL_ERROR "cannot write first_scene.js in ${dir}: ${messages}")
  endif()
endforeach()

# The modules of boot.js (the first to run: damaged_saves.js, which the module may call as soon
# as it runs) into page.js; the sizes written above are one of them.
foreach(dir ${SITE} ${TEST_SITE})
  execute_process(COMMAND ${PYTHON} ${SOURCE}/tools/web/bundle.py ${dir} ${dir}/page.js damaged_saves.js boot.js
    RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE messages)
  if(failed)
    message(FATAL_ERROR "cannot bundle the page's scripts in ${dir}: ${messages}")
  endif()
endforeach()

# The style sheet is small: in the page, it costs no request of its own.
foreach(dir ${SITE} ${TEST_SITE})
  file(READ ${page}/index.html html)
  file(READ ${page}/style.css css)
  string(REPLACE "<link rel=\"stylesheet\" href=\"style.css\">" "<style>\n${css}</style>" inlined "${html}")
  if(inlined STREQUAL html)
    message(FATAL_ERROR "index.html does not link style.css as the build expects")
  endif()
  file(WRITE ${dir}/index.html.new "${inlined}")
  # The data, the font and the scripts too (tools/web/inline_page.py): they come in the time
  # the page waits for its downloads to answer.
  execute_process(COMMAND ${PYTHON} ${SOURCE}/tools/web/inline_page.py ${dir}/index.html.new ${dir}
    RESULT_VARIABLE failed ERROR_VARIABLE messages)
  if(failed)
    message(FATAL_ERROR "cannot put the scripts into ${dir}/index.html: ${messages}")
  endif()
  file(REMOVE ${dir}/index.html.new ${dir}/style.css ${dir}/style.css.gz ${dir}/style.css.br)
endforeach()

if(EXISTS ${page}/sw.js)
  write_service_worker(${SITE})
  write_service_worker(${TEST_SITE})
endif()

foreach(dir ${SITE} ${TEST_SITE})
  execute_process(COMMAND ${PYTHON} ${SOURCE}/tools/web/precompress.py ${dir} RESULT_VARIABLE failed ERROR_VARIABLE messages)
  if(failed)
    message(FATAL_ERROR "cannot write the packed copies in ${dir}: ${messages}")
  endif()
endforeach()
