#!/usr/bin/env python3
"""Writes the sample resource set: the local dev server's root and the app package's pictures.

    python3 sample/generate.py --out DIR [--assets ADIR]

DIR/version.json, DIR/brask_android/*.zip, DIR/apps/... (terms page, help pages and
banners) and DIR/tree/ (what the zips unpack to: the writable directory's "resource/").
The output is the same on every run; the resource version is a digest of the tree.
"""

import argparse
import hashlib
import json
import os
import shutil
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import arena  # noqa: E402
import arenafight  # noqa: E402
import arenaview  # noqa: E402
import battle  # noqa: E402
import catalog  # noqa: E402
import enemies  # noqa: E402
import evolution  # noqa: E402
import extras  # noqa: E402
import fullbattle  # noqa: E402
import formation  # noqa: E402
import gacha  # noqa: E402
import growth  # noqa: E402
import home  # noqa: E402
import older  # noqa: E402
import olderskills  # noqa: E402
import media  # noqa: E402
import outcome  # noqa: E402
import placeholder  # noqa: E402
import swap  # noqa: E402
import shop  # noqa: E402
import tables  # noqa: E402
import strike  # noqa: E402
import synthesis  # noqa: E402
import town  # noqa: E402
import words  # noqa: E402

APP = "brask_android"
BANNER_FOLDER = "copperlantern"
APPVER = "1"
# The server's date for the login bonus; fixed so that the output is reproducible
# (the dev server can answer the current time instead).
DEFAULT_DATE = "1704067200"
ZIP_TIME = (1980, 1, 1, 0, 0, 0)

# Archive name -> top folder of the tree it carries, in download order.
ARCHIVES = [("csv", "csv"), ("ui", "ui"), ("sound", "sound"), ("ss", "ss")]
ARCHIVES.append(("town", "town"))


def build_tables():
    """Every table of the set: the base tables with the arena's texts and rewards."""
    t = tables.build_tables()
    arena.add_tables(t)
    home.add_tables(t)
    swap.add_tables(t)
    extras.add_tables(t)
    gacha.add_tables(t)
    shop.add_tables(t)
    strike.add_tables(t)
    formation.add_tables(t)
    outcome.add_tables(t)
    growth.add_tables(t)
    arenaview.add_tables(t)
    evolution.add_tables(t)
    synthesis.add_tables(t)
    return t


def build_tree(font=None):
    """The resource tree as {relative path: bytes}; buttons carry their words in `font`."""
    t = build_tables()
    files = {}
    for name, table in t.items():
        files["csv/%s.csv" % name] = tables.csv_bytes(table)
    for path, w, h in catalog.pictures(t):
        files["ui/" + path] = placeholder.render(w, h, os.path.basename(path))
    files.update(arena.pictures())
    files.update(arenafight.pictures())
    files.update(arenaview.pictures())
    for path, _is_music in catalog.sounds(t):
        files["sound/" + path] = media.tone_wav(path)
    for ssbp_path, anims, (w, h) in catalog.animations(t):
        files[ssbp_path] = media.ssbp(anims)
        for _fps, pictures in anims.values():
            for pic in pictures:
                files[pic] = placeholder.render(w, h, os.path.basename(pic))
    for plist_path, texture, colour in catalog.particles():
        folder = os.path.dirname(plist_path)
        files[plist_path] = media.particle_plist(texture, colour)
        files[folder + "/" + texture] = placeholder.render(32, 32, texture)
    files.update(battle.pictures(t))
    files.update(home.pictures(t))
    files.update(swap.pictures())
    files.update(extras.files(t))
    files.update(shop.pictures(t))
    files.update(enemies.pictures())
    files.update(gacha.pictures())
    files.update(strike.files(t))
    files.update(formation.pictures(t))
    files.update(outcome.pictures(t))
    files.update(growth.pictures())
    files.update(evolution.pictures())
    files.update(synthesis.pictures())
    files.update(town.build())
    files.update(older.pictures())
    files.update(olderskills.files())
    files.update(fullbattle.pictures())
    if font is None:
        sys.stderr.write("generate: no Japanese font; the buttons show their file names\n")
    words.apply(files, font, t)
    town.apply_words(files, font)
    return t, files


def folders_of(paths):
    """Every folder above the given files, as "a/", "a/b/" ..., parents first."""
    out = set()
    for p in paths:
        parts = p.split("/")[:-1]
        for i in range(1, len(parts) + 1):
            out.add("/".join(parts[:i]) + "/")
    return sorted(out)


def archive_entries(files):
    """Entries of one archive in order: every folder entry, then the files, all sorted.

    The game makes folders only from folder entries, one level at a time, so each
    folder must come before anything inside it.
    """
    names = sorted(files)
    return folders_of(names) + names


def write_zip(path, files):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as zf:
        for name in archive_entries(files):
            info = zipfile.ZipInfo(name, ZIP_TIME)
            info.create_system = 3
            if name.endswith("/"):
                info.external_attr = (0o40755 << 16) | 0x10
                info.compress_type = zipfile.ZIP_STORED
                zf.writestr(info, b"")
            else:
                info.external_attr = 0o100644 << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                zf.writestr(info, files[name])


def write_file(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def split_archives(files):
    parts = {name: {} for name, _top in ARCHIVES}
    by_top = {top: name for name, top in ARCHIVES}
    for path, data in files.items():
        top = path.split("/", 1)[0]
        if top not in by_top:
            raise ValueError("no archive carries %s" % path)
        parts[by_top[top]][path] = data
    return parts


def terms_page():
    return """<!DOCTYPE html>
<html lang="ja">
<head><meta charset="utf-8"><title>利用規約</title>
<meta name="viewport" content="width=device-width, initial-scale=1"></head>
<body>
<h1>利用規約</h1>
<p>この利用規約は、本アプリの利用条件を定めるものです。ご利用の前に必ずお読みください。</p>
<h2>第1条（適用）</h2>
<p>本規約は、利用者と運営者との間の本アプリの利用に関わる一切の関係に適用されます。</p>
<h2>第2条（禁止事項）</h2>
<p>利用者は、法令に違反する行為、不正なデータの改変、他の利用者への迷惑行為をしてはなりません。</p>
<h2>第3条（有料アイテム）</h2>
<p>購入したダイヤは払い戻しできません。未成年の方は保護者の同意を得てご購入ください。</p>
<h2>第4条（免責）</h2>
<p>運営者は、本アプリの中断や終了により生じた損害について責任を負いません。</p>
<p>以上</p>
</body>
</html>
""".encode("utf-8")


def help_page(page, title):
    return ("""<!DOCTYPE html>
<html lang="ja">
<head><meta charset="utf-8"><title>ヘルプ %d</title></head>
<body><h1>%s</h1><p>%sについての説明です。</p></body>
</html>
""" % (page, title, title)).encode("utf-8")


def generate(out, assets=None, date=DEFAULT_DATE, font_path=None):
    font = words.find_font(font_path)
    t, files = build_tree(font)
    digest = hashlib.sha1()
    for path in sorted(files):
        digest.update(path.encode("utf-8") + b"\0" + hashlib.sha1(files[path]).digest())
    version = digest.hexdigest()[:12]

    for sub in ("tree", APP):
        shutil.rmtree(os.path.join(out, sub), ignore_errors=True)
    for path, data in files.items():
        write_file(os.path.join(out, "tree", path), data)
    os.makedirs(os.path.join(out, APP), exist_ok=True)
    parts = split_archives(files)
    for name, _top in ARCHIVES:
        write_zip(os.path.join(out, APP, name + ".zip"), parts[name])

    answer = {"version": version, "appver": APPVER, "date": str(date),
              "resource": [name for name, _top in ARCHIVES]}
    write_file(os.path.join(out, "version.json"),
               (json.dumps(answer, indent=1, sort_keys=True) + "\n").encode("utf-8"))

    write_file(os.path.join(out, "apps", APP, "kiyaku.html"), terms_page())
    for i, title in enumerate(tables.HELP_PAGES):
        write_file(os.path.join(out, "apps", APP, "help", "help_%d.html" % (i + 1)),
                   help_page(i + 1, title))
    # The news banner fills half a page of the banner pager.
    for banner, w, h in [("banner_news.png", 320, 100)] + shop.banners():
        write_file(os.path.join(out, "apps", BANNER_FOLDER, banner), words.banner(banner, w, h, font))

    if assets:
        for path, w, h in catalog.PACKAGE_PICTURES:
            write_file(os.path.join(assets, path), files["ui/" + path])
        for path in catalog.package_music(t):
            write_file(os.path.join(assets, "sound", path), files["sound/" + path])
    return answer


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="root folder of the dev server")
    parser.add_argument("--assets", help="app package folder for the first-run pictures and music")
    parser.add_argument("--font", help="TrueType font for the buttons' words (default: IPA Gothic)")
    parser.add_argument("--date", default=DEFAULT_DATE,
                        help="Unix time written as the server date (default %(default)s)")
    args = parser.parse_args(argv)
    if not args.date.isdigit():
        parser.error("--date must be a decimal Unix time")
    if args.font and not os.path.isfile(args.font):
        parser.error("--font: no file %s" % args.font)
    answer = generate(args.out, args.assets, args.date, args.font)
    print("sample resource set %s: %s" % (answer["version"], ", ".join(answer["resource"])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
