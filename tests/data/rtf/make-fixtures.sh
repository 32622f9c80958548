#!/usr/bin/env bash
# Makes the RTF fixtures of this folder from the sources in sources/: the
# Markdown document through pandoc's RTF writer, the same document through
# pandoc's ODT writer and then LibreOffice's RTF export, and the HTML document
# through LibreOffice's HTML import and RTF export.
#
# Not part of the build and not run by the tests: run it by hand when the
# sources change and commit the .rtf files it writes. It needs pandoc and
# LibreOffice:
#   apt-get install -y --no-install-recommends pandoc libreoffice-writer-nogui
set -euo pipefail
cd "$(dirname "$0")"
here=$(pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp sources/* "$work"/

# LibreOffice gets a profile of its own, so that it neither waits for nor
# disturbs a running instance.
office() {
  soffice -env:UserInstallation="file://$work/profile" --headless "$@"
}

(cd "$work" && pandoc -s -t rtf sample.md -o pandoc-sample.rtf)
(cd "$work" && pandoc sample.md -o sample.odt)
office --convert-to rtf --outdir "$work/from-odt" "$work/sample.odt" >/dev/null
office --infilter="HTML (StarWriter)" --convert-to rtf --outdir "$work/from-html" "$work/sample.html" >/dev/null

cp "$work/pandoc-sample.rtf" "$here/pandoc-sample.rtf"
cp "$work/from-odt/sample.rtf" "$here/libreoffice-sample.rtf"
cp "$work/from-html/sample.rtf" "$here/libreoffice-html.rtf"
echo "wrote pandoc-sample.rtf libreoffice-sample.rtf libreoffice-html.rtf"
