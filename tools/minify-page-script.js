// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
//
// Shortens the page's script in place: local names made short, as the compiler's own pass does
// not. Global names stay, so the page's parts still find each other and the game its imports.
//   NODE_PATH=/usr/share/nodejs node tools/minify-page-script.js build-web/korvald.js
'use strict';

const fs = require('fs');
const {minify} = require('terser');

const file = process.argv[2];
minify(fs.readFileSync(file, 'utf8'), {mangle: true, compress: false}).then(
    (result) => fs.writeFileSync(file, result.code),
    (error) => {
      console.error(`minify-page-script: ${file}: ${error.message}`);
      process.exit(1);
    });
