// The outside engine: V8's RegExp. Reads one JSON [pattern, text] a line, or
// [pattern, text, "search"] or [pattern, text, "replace", format, firstOnly],
// each optionally with the flags last ("m" where none are given; "", "i",
// "im"...), and writes one JSON verdict a line:
// - whole-text match: {"match": [groups...]} with "" for a group that took no
//   part, {"match": null}, or {"error": message}; the pattern must describe
//   the whole text: sticky at 0, nothing after it;
// - search: {"matches": [[groups...], ...]} with null for a group that took no
//   part, found as C++'s std::regex_iterator finds them: after an empty match
//   a non-empty one at the same place (a sticky match whose end is not where
//   it started), and only if there is none a search one character further;
// - replace: {"replaced": text}, V8's own replace fed those matches.
// The m flag makes ^ and $ break at line feeds; the u flag refuses the legacy
// forms that our grammar refuses too; i folds case.
'use strict';

function iterate(pattern, text, flags) {
  const anywhere = new RegExp(pattern, 'g' + flags + 'u');
  const matches = [];
  let start = 0;
  let afterEmpty = false;
  for (let first = true; matches.length <= 1000; first = false) {
    let match = null;
    if (!first && afterEmpty) {
      if (start >= text.length) break;
      // Not empty: the match does not end at `start`, counted from the text's very beginning.
      const further = new RegExp('(?:' + pattern + ')(?<!(?<![\\s\\S])[\\s\\S]{' + start + '})', flags + 'uy');
      further.lastIndex = start;
      match = further.exec(text);
      if (!match) start += 1;
    }
    if (!match) {
      anywhere.lastIndex = start;
      match = anywhere.exec(text);
      if (!match) break;
    }
    matches.push(match);
    start = match.index + match[0].length;
    afterEmpty = match[0].length === 0;
  }
  return matches;
}

function replaced(pattern, text, format, firstOnly, flags) {
  const matches = iterate(pattern, text, flags);
  const regexp = new RegExp(pattern, (firstOnly ? '' : 'g') + flags + 'u');
  let next = 0;
  regexp.exec = () => (next < matches.length ? matches[next++] : null);
  return RegExp.prototype[Symbol.replace].call(regexp, text, format);
}

const lines = require('fs').readFileSync(0, 'utf8').split('\n').filter((line) => line.length > 0);
const out = lines.map((line) => {
  const [pattern, text, mode, format, firstOnly, given] = JSON.parse(line);
  const flags = given === undefined ? 'm' : given;
  try {
    if (mode === 'search') {
      return JSON.stringify({matches: iterate(pattern, text, flags).map((m) => Array.from(m, (g) => (g === undefined ? null : g)))});
    }
    if (mode === 'replace') return JSON.stringify({replaced: replaced(pattern, text, format, firstOnly, flags)});
    const match = new RegExp('(?:' + pattern + ')(?![\\s\\S])', flags + 'uy').exec(text);
    return JSON.stringify({match: match && Array.from(match, (g) => (g === undefined ? '' : g))});
  } catch (e) {
    return JSON.stringify({error: String(e.message)});
  }
});
process.stdout.write(out.map((l) => l + '\n').join(''));
