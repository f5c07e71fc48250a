# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
# Writes the page's service worker with the list of the page's files, each with the SHA-256 of
# its content, and a version drawn from them, so that every build that changes a file gets a
# service worker of its own.
#   cmake -DPAGE_DIR=... -DTEMPLATE=... -DFILES="index.html;korvald.js;..." -P page_offline.cmake

set(digests "")
set(PAGE_FILES "")
foreach(name ${FILES})
  file(SHA256 ${PAGE_DIR}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  if(PAGE_FILES)
    string(APPEND PAGE_FILES ", ")
  endif()
  string(APPEND PAGE_FILES "['${name}', '${digest}']")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 PAGE_VERSION)
configure_file(${TEMPLATE} ${PAGE_DIR}/service-worker.js @ONLY)
