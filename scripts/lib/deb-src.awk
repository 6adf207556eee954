# Reads apt's source files (one-line *.list and deb822 *.sources) and writes,
# into the folder `out`, deb-src twins of the `deb` entries, for every
# address, suite and component that no deb-src entry names yet (in any of the
# files, in either form). An entry none of whose parts has a twin is copied
# whole: `deb ...` as `deb-src ...`, a stanza with `Types: deb-src`; of one
# partly twinned, the parts without are written out one suite a line or
# stanza. The twins of FILE go to out/NAME-src.list or out/NAME-src.sources,
# NAME being FILE's name without its ending (sources.list: sources-src.list).
#   awk -v out=DIR -f deb-src.awk FILE...

BEGIN { enabled = "yes" }

FNR == 1 { end_stanza() }

# One-line form: TYPE [OPTIONS] URI SUITE [COMPONENT...] [# COMMENT].
FILENAME !~ /\.sources$/ {
  if ($1 != "deb" && $1 != "deb-src") next
  i = 2
  if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
  options = ""
  for (j = 2; j < i; j++) options = options " " $j
  components = ""
  for (j = i + 2; j <= NF && $j !~ /^#/; j++) components = components " " $j
  whole = $0; sub(/^[ \t]*deb/, "deb-src", whole)
  add_entry(FILENAME, $1, $i, $(i + 1), components, whole "\n", "deb-src" options)
  next
}

# deb822: stanzas of NAME: VALUE fields (continued on lines that start with
# white space), apart by blank lines; lines that start with # are comments.
/^[ \t]*$/ { end_stanza(); next }
{
  if (!lines) stanza_file = FILENAME
  line[++lines] = $0
  if ($0 ~ /^#/) { line_field[lines] = ""; next }
  if ($0 ~ /^[ \t]/) value = $0
  else {
    field = tolower($0); sub(/:.*/, "", field)
    value = $0; sub(/^[^:]*:/, "", value)
  }
  line_field[lines] = field
  if (field == "types") types = types " " value
  else if (field == "uris") uris = uris " " value
  else if (field == "suites") suites = suites " " value
  else if (field == "components") components = components " " value
  else if (field == "enabled") { enabled = tolower(value); gsub(/[ \t]/, "", enabled) }
}

function end_stanza(   i, whole, rest) {
  if (lines && enabled != "no") {
    whole = rest = ""
    for (i = 1; i <= lines; i++) {
      if (line_field[i] == "types") {
        if (line[i] !~ /^[ \t]/) whole = whole "Types: deb-src\n"
        continue
      }
      whole = whole line[i] "\n"
      if (line_field[i] != "uris" && line_field[i] != "suites" && line_field[i] != "components")
        rest = rest line[i] "\n"
    }
    add_entry(stanza_file, types, uris, suites, components, whole, rest)
  }
  lines = 0; types = uris = suites = components = field = ""; enabled = "yes"
}

# An entry: its file, whether it is deb and deb-src, its parts ("URI SUITE
# COMPONENT" lines), its whole twin, and what a twin of some parts takes
# from it (one-line: "deb-src [OPTIONS]"; deb822: the other fields).
function add_entry(file, kinds, uri_list, suite_list, component_list, whole, rest,
                   u, s, c, nu, ns, nc, i, j, k, uri) {
  n++
  target[n] = file
  is_deb[n] = (" " kinds " ") ~ / deb /
  is_src[n] = (" " kinds " ") ~ / deb-src /
  twin[n] = whole
  twin_rest[n] = rest
  nu = split(uri_list, u, " "); ns = split(suite_list, s, " "); nc = split(component_list, c, " ")
  if (nc == 0) { nc = 1; c[1] = "" }
  parts[n] = ""
  for (i = 1; i <= nu; i++) {
    uri = u[i]; sub(/\/+$/, "", uri)
    for (j = 1; j <= ns; j++)
      for (k = 1; k <= nc; k++)
        parts[n] = parts[n] uri " " s[j] " " c[k] "\n"
  }
}

# The twin of entry e's parts that have none; "" when all have one.
function twin_of(e,   p, m, i, f, missing, group, last, text, deb822) {
  deb822 = target[e] ~ /\.sources$/
  m = split(parts[e], p, "\n")
  missing = 0
  for (i = 1; i <= m; i++) if (p[i] != "" && !(p[i] in twinned)) missing++
  if (missing == 0) return ""
  if (missing == m - 1) return twin[e]
  text = last = ""
  for (i = 1; i <= m; i++) {
    if (p[i] == "" || p[i] in twinned) continue
    split(p[i], f, " ")
    group = f[1] " " f[2]
    if (group != last) {
      if (text != "") text = text (deb822 ? "\n" twin_rest[e] "\n" : "\n")
      text = text (deb822 ? "Types: deb-src\nURIs: " f[1] "\nSuites: " f[2] : twin_rest[e] " " f[1] " " f[2])
      if (deb822 && f[3] != "") text = text "\nComponents:"
      last = group
    }
    if (f[3] != "") text = text " " f[3]
  }
  return text (deb822 ? "\n" twin_rest[e] : "\n")
}

function twin_all(e,   p, m, i) {
  m = split(parts[e], p, "\n")
  for (i = 1; i <= m; i++) if (p[i] != "") twinned[p[i]] = 1
}

function out_name(file,   name, ending) {
  name = file; sub(/.*\//, "", name)
  ending = name ~ /\.sources$/ ? ".sources" : ".list"
  sub(/\.(list|sources)$/, "", name)
  return out "/" name "-src" ending
}

END {
  end_stanza()
  for (e = 1; e <= n; e++) if (is_src[e]) twin_all(e)
  for (e = 1; e <= n; e++) {
    if (!is_deb[e] || (text = twin_of(e)) == "") continue
    file = out_name(target[e])
    if (file in written && target[e] ~ /\.sources$/) printf "\n" > file
    written[file] = 1
    printf "%s", text > file
    twin_all(e)
  }
}
