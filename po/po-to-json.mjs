// Makes the web page's catalogues from the message catalogues: for each
// NAME.po given, OUT/words-NAME.json with its translations (fuzzy and
// untranslated messages left out, so that the page shows their English), its
// plural rule and its name; and OUT/words.json listing every language by its
// own name, English (the messages' own language) first. Messages only the
// desktop and the picture tool say (their sources are not in the browser
// build) stay out of the page's files.
//
//   node po/po-to-json.mjs OUT po/tr.po po/de.po ...
import { readFileSync, writeFileSync } from 'node:fs';
import { basename } from 'node:path';

// The text of a quoted PO string, its escapes undone.
function unquote(line) {
  const body = line.slice(line.indexOf('"') + 1, line.lastIndexOf('"'));
  return body.replace(/\\(.)/g, (_, c) => ({ n: '\n', t: '\t', '"': '"', '\\': '\\' })[c] ?? c);
}

// Sources the browser build does not compile: the desktop's own, the
// picture tool's and the image files'.
export const NOT_ON_THE_PAGE = ['tools/', 'src/apps/desktop/', 'src/images/', 'src/backends/sdl/',
  'src/keeping/print_job.cpp'];

export function onThePage(references) {
  return references.length === 0 || references.some((r) => !NOT_ON_THE_PAGE.some((p) => r.startsWith(p)));
}

// The entries of a PO file: { id, plural, strings, fuzzy, references } each.
function entries(text) {
  const out = [];
  for (const block of text.split(/\n\s*\n/)) {
    const lines = block.split('\n').filter((l) => l && !l.startsWith('#~'));
    if (!lines.some((l) => l.startsWith('msgid'))) continue;
    const entry = { id: null, plural: null, strings: [], fuzzy: false, references: [] };
    let field = null;
    for (const line of lines) {
      if (line.startsWith('#,')) {
        if (line.includes('fuzzy')) entry.fuzzy = true;
        continue;
      }
      if (line.startsWith('#:')) {
        entry.references.push(...line.slice(2).trim().split(/\s+/));
        continue;
      }
      if (line.startsWith('#')) continue;
      let m;
      if ((m = /^msgid_plural /.exec(line))) {
        field = 'plural';
        entry.plural = unquote(line);
      } else if ((m = /^msgid /.exec(line))) {
        field = 'id';
        entry.id = unquote(line);
      } else if ((m = /^msgstr\[(\d+)\] /.exec(line))) {
        field = Number(m[1]);
        entry.strings[field] = unquote(line);
      } else if (/^msgstr /.test(line)) {
        field = 0;
        entry.strings[0] = unquote(line);
      } else if (line.startsWith('"')) {
        if (field === 'id') entry.id += unquote(line);
        else if (field === 'plural') entry.plural += unquote(line);
        else if (typeof field === 'number') entry.strings[field] += unquote(line);
      }
    }
    if (entry.id !== null) out.push(entry);
  }
  return out;
}

function headerField(header, name) {
  const m = new RegExp('^' + name + ':\\s*(.*)$', 'm').exec(header);
  return m ? m[1].trim() : '';
}

// Writes the page's catalogues of these NAME.po files into the folder `out`.
export function makeCatalogues(out, files) {
  const languages = { en: 'English' };
  for (const file of files) {
    const code = basename(file, '.po');
    const all = entries(readFileSync(file, 'utf8'));
    const header = all.find((e) => e.id === '')?.strings[0] ?? '';
    const name = headerField(header, 'X-Language-Name');
    const plural = /plural=([^;]*)/.exec(headerField(header, 'Plural-Forms'))?.[1]?.trim() ?? '(n != 1)';
    if (!name) throw new Error(`${file}: its header has no X-Language-Name (the language's own name for the page's setting)`);
    const messages = {};
    for (const e of all) {
      if (e.id === '' || e.fuzzy || e.strings.length === 0 || e.strings.some((s) => !s)) continue;
      if (!onThePage(e.references)) continue;
      messages[e.plural === null ? e.id : e.id + '\u0000' + e.plural] = e.plural === null ? e.strings[0] : e.strings;
    }
    languages[code] = name;
    writeFileSync(`${out}/words-${code}.json`, JSON.stringify({ language: code, name, plural, messages }));
  }
  writeFileSync(`${out}/words.json`, JSON.stringify({ languages }));
}

if (process.argv[1] && new URL(import.meta.url).pathname === process.argv[1]) {
  const [out, ...files] = process.argv.slice(2);
  if (!out || files.length === 0) {
    console.error('usage: node po/po-to-json.mjs OUT NAME.po...');
    process.exit(2);
  }
  try {
    makeCatalogues(out, files);
  } catch (e) {
    console.error(e.message);
    process.exit(1);
  }
}
