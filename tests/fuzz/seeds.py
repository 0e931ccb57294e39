#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets: small files taken from the sample set (the
generator's output), and a few hostile ones the sample set never holds. One folder per
target under --out, replaced on every run."""

import argparse
import io
import json
import shutil
import sys
import warnings
import zipfile
from pathlib import Path

# Small tables of several shapes: numbers, texts with "$" and escapes, nested names.
CSV_TABLES = ["default.csv", "rate.csv", "text.csv", "loginbonus.csv", "shop_item.csv", "evolution.csv"]
ANIMATIONS = ["boss_alert/boss_alert.ssbp", "effect_burst/burst.ssbp", "chara/chara0/chara0.ssbp"]


def write(folder: Path, name: str, data) -> None:
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode("utf-8"))


def copy_small(source: Path, folder: Path, limit: int = 4096) -> None:
    data = source.read_bytes()
    if len(data) > limit:
        # Whole lines only, so the seed stays a table of the same shape.
        data = data[:limit].rsplit(b"\n", 1)[0] + b"\n"
    write(folder, source.name, data)


def csv_seeds(tree: Path, out: Path) -> None:
    folder = out / "csv"
    for name in CSV_TABLES:
        if (tree / "csv" / name).exists():
            copy_small(tree / "csv" / name, folder)
    write(folder, "escapes.csv", "id,text\r\nheader\r\n1,a\\,b\\\r\n2,,\r\n\r\n3,x$y,1+2++3,-1.0,99999999999\r\n,")


def version_seeds(sample: Path, out: Path) -> None:
    folder = out / "version"
    answer = json.loads((sample / "version.json").read_text(encoding="utf-8"))
    write(folder, "version.json", json.dumps(answer))
    write(folder, "update.json", json.dumps(dict(answer, appver="2")))
    write(folder, "types.json", json.dumps({"version": 7, "appver": None, "date": ["1"],
                                            "resource": ["csv", 3, {"a": "b"}, "../x"]}))
    write(folder, "blank.json", " \r\n\t")


def config_seeds(out: Path) -> None:
    folder = out / "config"
    write(folder, "config.json", json.dumps({
        "resource_server": "http://127.0.0.1:8080/", "terms_server": "http://127.0.0.1:8080",
        "ad_server": "http://127.0.0.1:8080", "ranking_server": "http://127.0.0.1:8080",
        "host_class": "app/brightmoor/DesktopHost", "store_outcome": "bought",
        "db_pass_phrase": "abcdef123456"}, indent=1))
    write(folder, "numbers.json", '{"store_outcome": 3, "x": 1e400, "y": -0.0, "z": [true, null]}')


def plist_seeds(tree: Path, out: Path) -> None:
    for target in ("plist", "particle"):
        folder = out / target
        for path in sorted((tree / "ss" / "peffect").glob("*.plist"))[:3]:
            copy_small(path, folder, limit=1 << 16)
    write(out / "plist", "array.plist", "<plist><array><integer>1</integer><real>-1e39</real>"
          "<string>x</string><dict><key>k</key><true/></dict><false/></array></plist>")
    write(out / "particle", "huge.plist", "<plist><dict><key>maxParticles</key><real>1e30</real>"
          "<key>particleLifespan</key><real>1e-30</real><key>duration</key><real>nan</real>"
          "<key>emitterType</key><real>-1e30</real><key>speed</key><real>inf</real></dict></plist>")


def settings_seeds(out: Path) -> None:
    folder = out / "settings"
    entries = {"TutorialID": "0", "AgreementYes": "1", "ResManageVersion": "3b4022772247",
               "LoginBonusDate": "1704067200", "EffectCutFlag": "true", "AppLaunchCount": "99999999999",
               "LoginBonusNum": "-3.5e9"}
    lines = ['<?xml version="1.0"?>', "<userDefault>"]
    lines += [f'  <entry key="{key}" value="{value}" />' for key, value in entries.items()]
    lines.append("</userDefault>")
    write(folder, "UserDefault.xml", "\n".join(lines) + "\n")
    write(folder, "escaped.xml", '<userDefault><entry key="a&amp;b" value="&lt;&quot;&#10;x" />'
          '<entry key="TutorialID" /><entry value="lost" /></userDefault>')


def animation_seeds(tree: Path, out: Path) -> None:
    folder = out / "ssbp"
    for name in ANIMATIONS:
        if (tree / "ss" / name).exists():
            copy_small(tree / "ss" / name, folder)
    write(folder, "odd.ssbp", json.dumps({"animations": {
        "fuzz/fast": {"frames": 2147483647, "fps": 3.4e38, "pictures": ["a.png"], "size": [1e39, -1]},
        "fuzz/none": {"frames": 0, "fps": -1, "pictures": [1, None]}, "fuzz/list": []}}))


def layout_seeds(tree: Path, out: Path) -> None:
    folder = out / "layout"
    for path in sorted((tree / "town" / "res" / "csb").glob("*.csb"))[:4]:
        copy_small(path, folder, limit=1 << 16)
    write(folder, "odd.csb", json.dumps({"nodes": [{"type": "Sprite", "tag": 1e30, "opacity": -1e30,
        "scale": [1e39, None], "children": [{"type": "Text", "fontSize": -5}]}], "timeline": {
        "frames": 1e30, "fps": 3.4e38, "tracks": {"position": [{"frame": -1e30, "value": [0, 0]},
        {"frame": 1e30, "value": [1, 1]}], "opacity": [{"frame": 0, "value": 1e39}]}}}))


def zip_bytes(entries, compression=zipfile.ZIP_DEFLATED) -> bytes:
    buffer = io.BytesIO()
    with warnings.catch_warnings(), zipfile.ZipFile(buffer, "w", compression) as archive:
        # Some seeds repeat a name on purpose.
        warnings.simplefilter("ignore")
        for name, data in entries:
            # Fixed times keep the seeds the same from run to run.
            archive.writestr(zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0)), data,
                             compress_type=compression)
    return buffer.getvalue()


def archive_seeds(tree: Path, out: Path) -> None:
    folder = out / "archive"
    tables = [(f"csv/{name}", (tree / "csv" / name).read_bytes()[:512]) for name in CSV_TABLES[:3]
              if (tree / "csv" / name).exists()]
    # As the resource server's archives are: folder entries before the files in them.
    write(folder, "csv.zip", zip_bytes([("csv/", b"")] + tables))
    write(folder, "stored.zip", zip_bytes([("csv/", b""), ("csv/sub/", b""), ("csv/sub/a.csv", b"a,b\n")],
                                          zipfile.ZIP_STORED))
    write(folder, "hostile.zip", zip_bytes([
        ("../escaped.txt", b"x"), ("/tmp/absolute.txt", b"x"), ("csv/../../up.txt", b"x"),
        ("C:drive.txt", b"x"), ("csv\\back.txt", b"x"), ("nofolder/file.txt", b"x"),
        ("csv/", b""), ("csv/a.csv", b"1"), ("csv/a.csv", b"2"), ("csv/a.csv/", b"")]))
    # Small on the wire, a thousand times that unpacked.
    write(folder, "expanding.zip", zip_bytes([("csv/", b""), ("csv/zeros.csv", bytes(2 << 20))]))
    whole = zip_bytes([("csv/", b""), ("csv/a.csv", b"a,b\n" * 64)])
    write(folder, "truncated.zip", whole[: len(whole) // 2])
    write(folder, "empty.zip", zip_bytes([]))
    # A stored entry whose bytes no longer match its checksum.
    damaged = bytearray(zip_bytes([("csv/", b""), ("csv/a.csv", b"abcdefgh")], zipfile.ZIP_STORED))
    at = damaged.find(b"abcdefgh")
    damaged[at] ^= 0xFF
    write(folder, "damaged.zip", bytes(damaged))


def ranking_seeds(out: Path) -> None:
    """Answers of the local ranking server (every board, every answer-shaping fault), and a few
    hostile ones: names with broken escapes, members of other types, deep nesting."""
    sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "devserver"))
    import ranking  # pylint: disable=import-outside-toplevel

    now = ranking.BOARDS["brask_vs"][1] + 400 * 604800 + 5000
    service = ranking.RankingService(bots=12, now=now)
    service.secret = b"fixed"  # the same aliases in every run
    service.upload({"u": ["seed"], "a": ["brask_vs"], "c": ["15"], "t": [str(now)], "o": ["1"],
                    "n": ["名前 a&b%"], "w": ["3"], "l": ["1"], "rs": ["1"], "re": ["10"],
                    "cid1": ["3"], "clv1": ["4"], "cec1": ["1"]})
    folder = out / "ranking"
    for board in ranking.BOARDS:
        write(folder, board + ".json", json.dumps(service.answer(board, "seed"), ensure_ascii=False))
    for fault in ("numbers", "status1", "four", "one", "three"):
        write(folder, "pvp-" + fault + ".json",
              json.dumps(service.answer("brask_vs", "seed", fault), ensure_ascii=False))
    whole = json.dumps(service.answer("brask_vs", "seed"))
    write(folder, "broken.json", whole[: len(whole) // 2])
    write(folder, "array.json", "[" + whole + "]")
    write(folder, "escapes.json", json.dumps({
        "status": "0", "now_rank": "1", "old_rank": "0", "week": "3", "user_name": "%", "win": "1",
        "lost": "0", "top_ranking": [{"count": "9"}, {"count": 9}, {}, "x"],
        "emeny": [{"rank": "1", "user_name": "%E5%9", "win": "0", "lost": "0", "user_id": "a",
                   "level_total": "5", "chara1_id": "1"}, {"level_total": None}],
        "ranking": [{"now_rank": "1", "user_name": "%00%zz%%41", "chara1_id": [1],
                     "chara2_id": {"a": 1}, "chara3_id": "3", "chara4_id": "4", "chara5_id": "5"}]}))
    write(folder, "deep.json", "[" * 5000 + "]" * 5000)
    write(folder, "empty.json", "")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--sample", required=True, type=Path, help="the sample set (generate.py --out)")
    parser.add_argument("--out", required=True, type=Path, help="folder of the seed folders")
    args = parser.parse_args()
    tree = args.sample / "tree"
    if args.out.exists():
        shutil.rmtree(args.out)
    csv_seeds(tree, args.out)
    version_seeds(args.sample, args.out)
    config_seeds(args.out)
    plist_seeds(tree, args.out)
    settings_seeds(args.out)
    animation_seeds(tree, args.out)
    layout_seeds(tree, args.out)
    archive_seeds(tree, args.out)
    ranking_seeds(args.out)


if __name__ == "__main__":
    main()
