// Makes the web page's catalogues from the message catalogues: for each
// NAME.po given, OUT/words-NAME.json with its translations (fuzzy and
// untranslated messages left out, so that the page shows their English), its
// plural rule and its name; and OUT/words.json listing every language by its
// own name, English (the messages' own language) first.
//
//   node po/po-to-json.mjs OUT po/tr.po po/de.po ...
import { readFileSync, writeFileSync } from 'node:fs';
import { basename } from 'node:path';

// The text of a quoted PO string, its escapes undone.
function unquote(line) {
  const body = line.slice(line.indexOf('"') + 1, line.lastIndexOf('"'));
  return body.replace(/\\(.)/g, (_, c) => ({ n: '\n', t: '\t', '"': '"', '\\': '\\' })[c] ?? c);
}

// The entries of a PO file: { id, plural, strings, fuzzy } each.
function entries(text) {
  const out = [];
  for (const block of text.split(/\n\s*\n/)) {
    const lines = block.split('\n').filter((l) => l && !l.startsWith('#~'));
    if (!lines.some((l) => l.startsWith('msgid'))) continue;
    const entry = { id: null, plural: null, strings: [], fuzzy: false };
    let field = null;
    for (const line of lines) {
      if (line.startsWith('#,')) {
        if (line.includes('fuzzy')) entry.fuzzy = true;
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

const [out, ...files] = process.argv.slice(2);
if (!out || files.length === 0) {
  console.error('usage: node po/po-to-json.mjs OUT NAME.po...');
  process.exit(2);
}
const languages = { en: 'English' };
for (const file of files) {
  const code = basename(file, '.po');
  const all = entries(readFileSync(file, 'utf8'));
  const header = all.find((e) => e.id === '')?.strings[0] ?? '';
  const name = headerField(header, 'X-Language-Name');
  const plural = /plural=([^;]*)/.exec(headerField(header, 'Plural-Forms'))?.[1]?.trim() ?? '(n != 1)';
  if (!name) {
    console.error(`${file}: its header has no X-Language-Name (the language's own name for the page's setting)`);
    process.exit(1);
  }
  const messages = {};
  for (const e of all) {
    if (e.id === '' || e.fuzzy || e.strings.length === 0 || e.strings.some((s) => !s)) continue;
    messages[e.plural === null ? e.id : e.id + '\u0000' + e.plural] = e.plural === null ? e.strings[0] : e.strings;
  }
  languages[code] = name;
  writeFileSync(`${out}/words-${code}.json`, JSON.stringify({ language: code, name, plural, messages }));
}
writeFileSync(`${out}/words.json`, JSON.stringify({ languages }));
