#!/usr/bin/env python3
"""Build Tillora's default data folder from the fact tables in tools/facts/.

Usage: make_default_data.py [--out DIR]      (default: <repo>/data)

Everything is derived from the tables in tools/facts/ (public facts copied
there, plus Tillora's own small tables); the same input always gives the same
bytes.  Only the standard library is used.  Before anything is written the
generated tables are checked; a violated rule stops the generation with a
message.
"""

import argparse
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FACTS = os.path.join(HERE, "facts")
REPO = os.path.dirname(HERE)

CRLF = "\r\n"

# Stage columns of the stage-date tables: opening code and shown name.
OPENING_CODES = [0, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90]
STAGE_NAMES = [
    "Germination",
    "Emergence",
    "Leaf development",
    "Tillering/side shoots",
    "Stem elongation",
    "Booting/harvestable parts",
    "Inflorescence emergence",
    "Flowering",
    "Fruit development",
    "Ripening",
    "Harvest",
]
NOT_DEF = "not def."
COL_OF_CODE = {c: i for i, c in enumerate(OPENING_CODES)}

STAGE_CAP = 255        # characters read behind the first TAB (stage-date, picture tables)
INTERCEPTION_CAP = 500  # the same for the crop-interception table
MAX_CLIMATE_DAYS = 375

MONTH_START = [0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334]  # 365-day year

GW_LOCATIONS = ["Chateaudun", "Hamburg", "Jokioinen", "Kremsmunster", "Okehampton",
                "Piacenza", "Porto", "Sevilla", "Thiva"]
SW_SCENARIOS = ["D1", "D2", "D3", "D4", "D5", "D6", "R1", "R2", "R3", "R4"]
FACT_SCENARIOS = ["Chateaudun", "D1", "D2", "D3", "D4", "D5", "D6"]
CLIMATE_YEARS = list(range(1907, 1927))

ANNUAL_PICTURE_TYPES = {"cereal", "maize", "oilseed", "beet", "potato", "legume", "leafy",
                        "root", "bulb", "fruitveg", "sunflower", "cotton", "tobacco", "soybean"}
DECIDUOUS_SW_TYPES = {"pome", "vine", "hops"}
EVERGREEN_TYPES = {"evergreen"}


class DataError(Exception):
    pass


def check(cond, message):
    if not cond:
        raise DataError(message)


# ---------------------------------------------------------------------------
# reading the fact tables

def read_tsv(name):
    path = os.path.join(FACTS, name)
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().splitlines()
    header = lines[0].split("\t")
    rows = []
    for line in lines[1:]:
        if not line.strip():
            continue
        cells = line.split("\t")
        cells += [""] * (len(header) - len(cells))
        rows.append(dict(zip(header, cells)))
    return rows


def doy(ddmm):
    """dd.mm -> day of a 365-day year."""
    day, month = ddmm.split(".")
    return MONTH_START[int(month) - 1] + int(day)


def stage_text(day_number):
    """Day number 1..730 of the two-year crop cycle -> dd.mm.yy."""
    check(1 <= day_number <= 730, "day number %d outside the crop cycle" % day_number)
    year = 1
    d = day_number
    if d > 365:
        d -= 365
        year = 2
    month = 12
    for m in range(12):
        if d <= (MONTH_START[m + 1] if m < 11 else 365):
            month = m + 1
            break
    return "%02d.%02d.%02d" % (d - MONTH_START[month - 1], month, year)


def parse_codes(text):
    codes = set()
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            codes.update(range(int(a), int(b) + 1))
        else:
            codes.add(int(part))
    return codes


def stage_columns_of(codes):
    """Stage columns that a set of possible codes lists (principal-stage test)."""
    cols = []
    for k in range(11):
        if k == 0:
            rng = range(0, 9)
        elif k == 1:
            rng = (9, 10)
        elif k == 10:
            rng = (90, 91)
        else:
            rng = range(10 * (k - 1), 10 * (k - 1) + 10)
        if any(c in codes for c in rng):
            cols.append(k)
    return cols


def half_up(x):
    return int(math.floor(x + 0.5))


class Facts:
    def __init__(self):
        self.locations = {(r["compartment"], r["location"]): r for r in read_tsv("locations.tsv")}
        self.types = {r["type"]: r for r in read_tsv("phenology_types.tsv")}
        self.crops_gw = read_tsv("crops_gw.tsv")
        self.crops_sw = read_tsv("crops_sw.tsv")
        self.typical_annual = {r["key"]: r for r in read_tsv("typical_annual.tsv")}
        self.typical_perennial = {r["key"]: r for r in read_tsv("typical_perennial.tsv")}
        self.perennial_offsets = {r["type"]: r for r in read_tsv("perennial_offsets.tsv")}
        self.interception = read_tsv("efsa_interception.tsv")
        self.interception_own = read_tsv("interception_own.tsv")
        self.gw_focus = read_tsv("focus_gw_crop_calendar_all.tsv")
        self.gw_macro = read_tsv("focus_gw_crop_calendar.tsv")
        self.sw_calendar = read_tsv("focus_sw_crop_calendar.tsv")
        self.sw_r_calendar = read_tsv("focus_sw_r_crop_calendar.tsv")
        self.r_emergence = {r["focus_crop"]: r for r in read_tsv("focus_sw_r_emergence.tsv")}
        self.daily_rain = read_tsv("focus_gw_daily_rain.tsv")

    def offset(self, location):
        for (comp, name), row in self.locations.items():
            if name == location and row["climate_offset_days"] != "-":
                return int(row["climate_offset_days"])
        raise DataError("no climate offset for %s" % location)

    def gw_code(self, location):
        return self.locations[("GW", location)]["code"]

    def sources(self, compartment, location):
        text = self.locations[(compartment, location)]["sources"]
        return [] if text == "-" else text.split(",")


# ---------------------------------------------------------------------------
# anchor records: emergence, spring restart, max LAI and harvest of one crop cycle

class Record:
    def __init__(self, origin, e, s, m, h, winter, spring=None):
        self.origin = origin  # text saying where the dates come from
        self.e, self.s, self.m, self.h = e, s, m, h  # day numbers of the crop cycle
        self.winter = winter
        self.spring = spring  # where the spring point of a winter crop comes from

    def shifted(self, days, origin):
        if self.winter:
            # a later spring goes with an earlier autumn emergence
            return Record(origin, self.e - days, self.s + days, self.m + days,
                          self.h + days, True)
        return Record(origin, self.e + days, None if self.s is None else self.s + days,
                      None if self.m is None else self.m + days, self.h + days, False)


def cycle_record(origin, e, s, m, h, winter):
    """Build a record from days of the year, placing later dates in cycle year 2."""
    e = doy(e)
    s = doy(s) if s else None
    m = doy(m) if m else None
    h = doy(h)
    if s is not None and s < e:
        s += 365
    if m is not None and m < e:
        m += 365
    if h < e:
        h += 365
    return Record(origin, e, s, m, h, winter)


def fact_records(facts, gw):
    """(location, key, planting) -> Record, for the scenarios with dated facts that the
    surface-water estimates draw on: Chateaudun (its FOCUS groundwater calendars, under the
    surface-water name of each crop) and D1..D6."""
    recs = {}
    for c in gw:
        rec = c.records.get("Chateaudun")
        # grass is dated from typical dates in surface water, never from a neighbour
        if rec is None or c.key == "-" or c.ptype == "grass":
            continue
        check(("Chateaudun", c.key, c.planting) not in recs,
              "two Chateaudun crops stand for %s" % c.key)
        recs[("Chateaudun", c.key, c.planting)] = Record(
            "facts (Chateaudun)", rec.e, rec.s, rec.m, rec.h, rec.winter)
    for r in facts.sw_calendar:
        if r["status"] != "found":
            continue
        planting = 2 if r["planting"] == "2nd" else 1
        recs[(r["scenario"], r["swash_crop_name"], planting)] = cycle_record(
            "facts (%s)" % r["scenario"], r["emergence_date"], r["spring_lai_start_date"],
            r["max_lai_date"], r["harvest_date"], r["winter_crop"] == "yes")
    for r in facts.sw_r_calendar:
        # the runoff calendars write "Cereals, Winter"
        key = r["crop"][0] + r["crop"][1:].lower()
        where = "%s, %s" % (r["scenario"], key)
        check({r["maturation_next_year"], r["harvest_next_year"]} <= {"0", "1"},
              "%s: a year field other than 0 or 1" % where)
        e = doy(r["emergence"])
        m = doy(r["maturation"]) + 365 * int(r["maturation_next_year"])
        h = doy(r["harvest"]) + 365 * int(r["harvest_next_year"])
        check(e < m < h, "%s: emergence, maximum canopy and harvest out of order" % where)
        recs[(r["scenario"], key, 1)] = Record("facts (%s)" % r["scenario"], e, None, m, h, h > 365)
    return recs


# ---------------------------------------------------------------------------
# the FOCUS groundwater crop calendars

SPRING_LINE = "FOCUS winter-crop line"
SPRING_MACRO = "MACRO In FOCUS"
SPRING_MIDWAY = "estimated"


def focus_year(flag, where, broken):
    """Year of a FOCUS date counted from the year of emergence: 0 the same, 1 the next.  Any
    other value is a broken year field (citrus has 98); it is read as the same year, the only
    reading that keeps the date after the emergence, and noted for the README."""
    if flag in ("0", "1"):
        return int(flag)
    broken.append(where)
    return 0


def midway_spring(e, m):
    """Spring point of a winter crop whose calendars give none: midway between BBCH 20 (14 days
    after emergence) and the maximum canopy."""
    return half_up((e + 14 + m) / 2.0)


class GwCalendars:
    """The FOCUS groundwater calendars of focus_gw_crop_calendar_all.tsv, read as anchors."""

    def __init__(self, facts):
        self.facts = facts
        self.rows = {}
        for r in facts.gw_focus:
            self.rows.setdefault((r["location_code"], r["crop"]), []).append(r)
        self.used = set()
        self.broken = []  # "location, crop, date" whose year field was read as the same year

    def record(self, location, crop):
        """Record of the crop row at the location, or None when FOCUS does not grow it there."""
        rows = self.rows.get((self.facts.gw_code(location), crop.focus_crop), [])
        rows = sorted(rows, key=lambda r: int(r["crop_of_year"]))
        if crop.ptype == "grass":
            # One growth through the season: the first cut's start and maximum canopy, the last
            # cut's end (the first cut ends on its day of maximum canopy).
            check(crop.planting == 1, "grass has no second crop row")
            first, last = (rows[0], rows[-1]) if rows else (None, None)
        else:
            rows = [r for r in rows if int(r["crop_of_year"]) == crop.planting]
            first = last = rows[0] if rows else None
        if first is None:
            return None
        for r in rows:
            self.used.add((r["location_code"], r["crop"], r["crop_of_year"]))
        where = "%s, %s" % (location, crop.name)
        e = doy(first["emergence"])
        m = doy(first["maturation"]) + 365 * focus_year(
            first["maturation_next_year"], where + ", maximum canopy", self.broken)
        h = doy(last["harvest"]) + 365 * focus_year(
            last["harvest_next_year"], where + ", harvest", self.broken)
        check(e < m < h, "%s: emergence, maximum canopy and harvest out of order" % where)
        rec = Record("FOCUS", e, None, m, h, crop.winter)
        if crop.winter:
            check(h > 365, "%s: a winter crop harvested in its year of emergence" % where)
            line = first["winter_crop_line_first_value_as_date"]
            rec.s, rec.spring = self.spring_point(location, crop, line, rec)
            check(e + 14 < rec.s < m, "%s: spring point out of order" % where)
        return rec

    def spring_point(self, location, crop, line_date, rec):
        """Spring point of a winter crop, and where it comes from."""
        if line_date:
            s = doy(line_date)
            return (s + 365 if s < rec.e else s), SPRING_LINE
        for origin, other in self.macro_records(location, crop):
            if (other.e, other.m, other.h) == (rec.e, rec.m, rec.h) and other.s is not None:
                return other.s, "%s (%s)" % (SPRING_MACRO, origin)
        return midway_spring(rec.e, rec.m), SPRING_MIDWAY

    def macro_records(self, location, crop):
        """The MACRO In FOCUS calendars of the same crop at the same site: the groundwater
        scenario itself and the surface-water scenario that lies at the location."""
        f = self.facts
        for r in f.gw_macro:
            if (r["location"] == location and r["focus_crop"] == crop.name
                    and r["status"] == "found"):
                yield location, cycle_record("", r["emergence_date"], r["spring_lai_start_date"],
                                             r["max_lai_date"], r["harvest_date"], True)
        site = f.locations[("GW", location)]["same_site"]
        for r in f.sw_calendar:
            if (r["scenario"] == site and r["swash_crop_name"] == crop.key
                    and r["planting"] == "1st" and r["status"] == "found"):
                yield site, cycle_record("", r["emergence_date"], r["spring_lai_start_date"],
                                         r["max_lai_date"], r["harvest_date"], True)

    def check_all_used(self):
        rows = {(r["location_code"], r["crop"], r["crop_of_year"]) for r in self.facts.gw_focus}
        check(rows == self.used, "FOCUS calendars that no crop row takes: %s"
              % sorted(rows - self.used))


def r_emergence_fact(facts, key, scenario):
    """Emergence day of a runoff scenario from focus_sw_r_emergence.tsv, or None."""
    name = {"Vegetables, leafy": "Vegetables, leafy (1st planting)",
            "Vines": "Vines (early applications)"}.get(key, key)
    row = facts.r_emergence.get(name)
    if row is None:
        return None
    cell = row.get(scenario + "_emergence_doy", "")
    if cell in ("", "0"):
        return None
    return int(cell)


# ---------------------------------------------------------------------------
# stage dates of one crop at one location

class Estimate:
    def __init__(self, columns, winter, method, source, shift, record=None):
        self.columns = columns  # 11 day numbers or None
        self.winter = winter
        self.method = method
        self.source = source
        self.shift = shift
        self.record = record  # the anchors, where they are facts


def annual_columns(rec, ptype, present):
    t = ptype
    sow = int(t["sowing_offset_days"])
    off10 = int(t["bbch10_offset_days"])
    max_col = COL_OF_CODE[int(t["max_lai_column"])]
    anchors = {0: rec.e - sow, 1: rec.e, 2: rec.e + off10, max_col: rec.m, 10: rec.h}
    if rec.winter:
        if 3 in present:
            anchors[3] = rec.e + 14
        if 4 in present:
            anchors[4] = rec.s
    return fill_between(anchors, present)


def fill_between(anchors, present):
    cols = [None] * 11
    anchored = sorted(k for k in anchors if k in present)
    for k in anchored:
        cols[k] = anchors[k]
    for a, b in zip(anchored, anchored[1:]):
        inner = [k for k in present if a < k < b]
        for i, k in enumerate(inner, start=1):
            cols[k] = half_up(anchors[a] + (anchors[b] - anchors[a]) * i / (len(inner) + 1))
    check(not [k for k in present if k < anchored[0] or k > anchored[-1]],
          "stage column outside the anchored range")
    return cols


def perennial_offset_columns(rec, offsets):
    cols = [None] * 11
    for k, code in enumerate(OPENING_CODES):
        cell = offsets["c%02d" % code]
        if cell == "-":
            continue
        base = rec.e if cell[0] == "E" else rec.h
        value = base + (int(cell[1:]) if len(cell) > 1 else 0)
        cols[k] = value
    if cols[0] is not None:
        cols[0] = max(1, cols[0])  # dormancy date stays in the first cycle year
    return cols


def typical_perennial_columns(row, shift):
    cols = [None] * 11
    for k, code in enumerate(OPENING_CODES):
        cell = row["c%02d" % code]
        if cell != "-":
            cols[k] = doy(cell) + shift
    return cols


def stage_columns(facts, ptype_name, rec, codes):
    """The eleven stage days of a crop from its anchor record; None where the crop has no such
    stage."""
    ptype = facts.types[ptype_name]
    present = stage_columns_of(codes)
    if ptype["placement"] == "offsets":
        cols = perennial_offset_columns(rec, facts.perennial_offsets[ptype_name])
    else:
        cols = annual_columns(rec, ptype, present)
    return [c if k in present else None for k, c in enumerate(cols)]


def gw_estimate(facts, crop, rec):
    """Stage dates of a groundwater crop from its FOCUS calendar at one location."""
    return Estimate(stage_columns(facts, crop.ptype, rec, crop.codes), rec.winter, "facts", "", 0,
                    rec)


class Estimator:
    """Stage dates of the surface-water crops: the facts where there are any, else estimates."""

    def __init__(self, facts, gw):
        self.facts = facts
        self.records = fact_records(facts, gw)
        self.spring_points = {}  # key -> spring day number at Kremsmunster (for R1)
        for c in gw:
            rec = c.records.get("Kremsmunster")
            if rec is not None and rec.winter:
                self.spring_points[c.key] = rec.s

    def resolve(self, location, key, planting):
        """Anchor record (or typical table row) and how it was obtained."""
        f = self.facts
        own = self.records.get((location, key, planting))
        if own is not None:
            return ("facts", own, location, 0)
        if key in f.typical_perennial:
            row = f.typical_perennial[key]
            shift = f.offset(location) - f.offset(row["reference_location"])
            return ("typical", row, row["reference_location"], shift)
        if planting == 1:
            fact_e = r_emergence_fact(f, key, location)
            if fact_e is not None:
                best = None
                for src in FACT_SCENARIOS:
                    for p in (1, 2):
                        rec = self.records.get((src, key, p))
                        if rec is None:
                            continue
                        cand = (abs(rec.e - fact_e), FACT_SCENARIOS.index(src), p, src, rec)
                        if best is None or cand[:3] < best[:3]:
                            best = cand
                check(best is not None, "no source record for %s" % key)
                _, _, p, src, rec = best
                shift = fact_e - rec.e
                name = src if p == 1 else src + " (2nd)"
                moved = Record("", rec.e + shift, None if rec.s is None else rec.s + shift,
                               None if rec.m is None else rec.m + shift, rec.h + shift,
                               rec.winter)
                return ("r-emergence", moved, name, shift)
        for src in f.sources("SW", location):
            rec = self.records.get((src, key, planting))
            if rec is not None:
                shift = f.offset(location) - f.offset(src)
                return ("neighbour", rec.shifted(shift, ""), src, shift)
        if key in f.typical_annual and planting == 1:
            row = f.typical_annual[key]
            rec = cycle_record("", row["emergence"], "", row["max_lai"], row["harvest"], False)
            shift = f.offset(location) - f.offset(row["reference_location"])
            return ("typical", rec.shifted(shift, ""), row["reference_location"], shift)
        raise DataError("no way to date %s at %s" % (key, location))

    def estimate(self, location, key, planting, ptype_name, codes):
        method, rec, source, shift = self.resolve(location, key, planting)
        if method == "typical" and isinstance(rec, dict):
            present = stage_columns_of(codes)
            cols = [c if k in present else None
                    for k, c in enumerate(typical_perennial_columns(rec, shift))]
            return Estimate(cols, False, method, source, shift)
        if rec.winter and location == "R1" and key in self.spring_points:
            rec = Record(rec.origin, rec.e, self.spring_points[key], rec.m, rec.h, True)
            method += "+spring point of Kremsmunster"
        elif rec.winter and rec.s is None:
            # a runoff calendar of a winter crop without a spring point
            rec = Record(rec.origin, rec.e, midway_spring(rec.e, rec.m), rec.m, rec.h, True)
            method += "+estimated spring point"
        winter = rec.winter and self.facts.types[ptype_name]["placement"] == "anchors"
        return Estimate(stage_columns(self.facts, ptype_name, rec, codes), winter, method, source,
                        shift)


# ---------------------------------------------------------------------------
# the crops of each compartment

class Crop:
    def __init__(self, name, key, planting, ptype, family, number=None):
        self.name = name
        self.key = key
        self.planting = planting
        self.ptype = ptype
        self.family = family
        self.number = number
        self.codes = set()
        self.grown = {}       # location -> bool
        self.records = {}     # location -> Record of the FOCUS calendar (groundwater)
        self.estimates = {}   # location -> Estimate
        self.interception = [0.0] * 100


def possible_codes(facts, ptype_name):
    codes = parse_codes(facts.types[ptype_name]["possible_codes"])
    codes.add(90)  # every crop is harvested: the harvest column is always dated
    # the opening code of every listed stage column is possible too
    for k in stage_columns_of(codes):
        codes.add(OPENING_CODES[k])
    return codes


def gw_crops(facts, calendars):
    """The groundwater crop rows in the order of crops_gw.tsv (the FOCUS groundwater crop list),
    each grown where the FOCUS calendars define it."""
    crops = []
    for r in facts.crops_gw:
        c = Crop(r["crop"], r["sw_crop"], int(r["crop_of_year"]), r["phenology_type"],
                 int(r["picture_family"]))
        c.focus_crop = r["focus_crop"]
        c.winter = r["winter"] == "yes"
        c.codes = possible_codes(facts, c.ptype)
        for loc in GW_LOCATIONS:
            rec = calendars.record(loc, c)
            c.grown[loc] = rec is not None
            if rec is not None:
                c.records[loc] = rec
        c.row = r
        crops.append(c)
    check(len({c.name for c in crops}) == len(crops), "crops_gw.tsv names a crop twice")
    calendars.check_all_used()
    return crops


def sw_crops(facts):
    listed = set()
    for r in facts.sw_calendar:
        planting = 2 if r["planting"] == "2nd" else 1
        listed.add((r["scenario"], r["swash_crop_name"], planting))
    crops = []
    for r in facts.crops_sw:
        c = Crop(r["crop"], r["swash_crop_name"], int(r["planting"]), r["phenology_type"],
                 int(r["picture_family"]), int(r["crop_number"]))
        c.codes = possible_codes(facts, c.ptype)
        for sc in SW_SCENARIOS:
            c.grown[sc] = (sc, c.key, c.planting) in listed
        c.row = r
        crops.append(c)
    names = {(k, p) for (_, k, p) in listed}
    check(names == {(c.key, c.planting) for c in crops},
          "crops_sw.tsv does not list the surface-water crops and plantings")
    return crops


# ---------------------------------------------------------------------------
# interception

def gw_interception(facts, crop):
    ds, name = crop.row["interception_dataset"], crop.row["interception_crop"]
    values = [None] * 100
    if ds == "TILLORA_GW_OWN":
        rows = [(int(r["bbch_from"]), int(r["bbch_to"]), float(r["interception_percent"]))
                for r in facts.interception_own if r["crop"] == name]
    else:
        rows = [(int(r["bbch_from"]), int(r["bbch_to"]), float(r["interception_percent"]))
                for r in facts.interception if r["dataset"] == ds and r["crop"] == name]
    check(rows, "no interception values for %s" % crop.name)
    for a, b, v in rows:
        for code in range(a, b + 1):
            values[code] = v
    check(None not in values, "interception of %s does not cover 0..99" % crop.name)
    for code in range(90, 100):
        values[code] = 0.0
    return values


def sw_interception(facts, crop):
    name = crop.row["step12_crop"]
    cls = {r["stage_label"]: float(r["interception_percent"])
           for r in facts.interception if r["dataset"] == "FOCUS_SW_Step12" and r["crop"] == name}
    check(len(cls) == 4, "no cover classes for %s" % name)
    if crop.ptype in EVERGREEN_TYPES:
        return [cls["full canopy"]] * 100
    if crop.ptype in DECIDUOUS_SW_TYPES:
        ranges = [(9, 19, "minimal crop cover"), (20, 59, "average crop cover"),
                  (60, 89, "full canopy")]
    else:
        ranges = [(9, 19, "minimal crop cover"), (20, 39, "average crop cover"),
                  (40, 89, "full canopy")]
    values = [0.0] * 100
    for a, b, label in ranges:
        for code in range(a, b + 1):
            values[code] = cls[label]
    return values


def number_text(v):
    if v == int(v):
        return "%d" % int(v)
    return repr(float(v))


# ---------------------------------------------------------------------------
# pictures

def picture_number(crop, code):
    if code not in crop.codes:
        return None
    t = crop.ptype
    if t in ANNUAL_PICTURE_TYPES:
        if code == 0:
            return 201  # seed in the soil
        if code >= 97:
            return 202  # stubble after harvest
    if t == "pome" and crop.family == 13:
        if code <= 3 or code == 97:
            return 203  # bare deciduous tree
        if code == 65:
            return 205  # tree in full blossom
        if code == 99:
            return 206  # fruit close-up
    if t == "vine" and (code <= 3 or code == 97):
        return 204  # pruned vine in winter
    if t == "grass" and code == 99:
        return 207  # mown grass
    return 10 * crop.family + code // 10


# ---------------------------------------------------------------------------
# writing

class Output:
    def __init__(self):
        self.files = {}  # relative path -> text

    def put(self, rel, lines):
        text = "".join(line + CRLF for line in lines)
        text.encode("ascii")
        self.files[rel] = text


def after_first_tab(line):
    return len(line.split("\t", 1)[1]) if "\t" in line else 0


def stage_table_lines(caption, crops, location):
    lines = [caption + "\t" + "".join(n + "\t" for n in STAGE_NAMES),
             "BBCH code\t" + "".join("%02d\t" % c for c in OPENING_CODES),
             "%d\t" % len(crops)]
    for c in crops:
        est = c.estimates.get(location)
        fields = []
        for k in range(11):
            day = est.columns[k] if est is not None else None
            fields.append(NOT_DEF if day is None else stage_text(day))
        flag = 1 if (est is not None and est.winter) else 0
        lines.append(c.name + "\t" + "".join(x + "\t" for x in fields) + "%d\t" % flag)
    for line in lines:
        check(after_first_tab(line) <= STAGE_CAP, "stage-date line too long: %r" % line[:40])
    return lines


def interception_lines(compartment, crops):
    n = len(crops)
    if compartment == "GW":
        lead = lambda c: ["1", c.name]
        head = "GW_Auswahl\tCrop\t"
    else:
        lead = lambda c: [str(c.number), str(c.planting), c.name]
        head = "Crop_no\tPlanting_no\tCrop\t"
    codes = "".join("%d\t" % i for i in range(100))
    lines = ["%d" % n,
             "Crop interception (%) at BBCH codes 0..99",
             head + codes]
    for c in crops:
        lines.append("".join(x + "\t" for x in lead(c))
                     + "".join(number_text(v) + "\t" for v in c.interception))
    lines.append("Possible BBCH codes (1 = the code exists for the crop)\t" + codes)
    for c in crops:
        lines.append("".join(x + "\t" for x in lead(c))
                     + "".join(("1" if i in c.codes else "0") + "\t" for i in range(100)))
    for line in lines[3:]:
        check(after_first_tab(line) <= INTERCEPTION_CAP,
              "interception row too long (%d): %r" % (after_first_tab(line), line[:40]))
    return lines


def picture_lines(crops):
    lines = ["Picture numbers: one row per BBCH code 00..99, one column per crop in table order"]
    for code in range(100):
        fields = []
        for c in crops:
            p = picture_number(c, code)
            fields.append("" if p is None else str(p))
        line = "%02d\t" % code + "".join(x + "\t" for x in fields) + "e"
        check(after_first_tab(line) <= STAGE_CAP, "picture row too long")
        lines.append(line)
    return lines


# ---------------------------------------------------------------------------
# climate

def is_leap(year):
    return year % 4 == 0 and (year % 100 != 0 or year % 400 == 0)


def calendar_days(year):
    lengths = [31, 29 if is_leap(year) else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
    days = []
    for m, n in enumerate(lengths, start=1):
        for d in range(1, n + 1):
            days.append((d, m))
    return days


def focus_rain(facts):
    """{location code: {year: [rain text in cm per calendar day]}} from the FOCUS daily rain.

    The texts are kept as the FOCUS climate files give them, so that the climate files carry
    exactly the FOCUS value of every day."""
    series = {}
    for r in facts.daily_rain:
        year = 1900 + int(r["year"])
        days = series.setdefault(r["location_code"], {}).setdefault(year, [])
        days.append(((int(r["day"]), int(r["month"])), r["rain_cm"]))
    out = {}
    for code, years in series.items():
        check(sorted(years) == CLIMATE_YEARS, "%s: rain of the years %s" % (code, sorted(years)))
        out[code] = {}
        for year, days in years.items():
            check([d for d, _ in days] == calendar_days(year),
                  "%s %d: the rain days are not the calendar days of the year" % (code, year))
            for _, text in days:
                check(len(text) <= 9 and text.replace(".", "", 1).isdigit(),
                      "%s %d: rain %r does not fit characters 10 to 18" % (code, year, text))
            out[code][year] = [text for _, text in days]
    return out


def thousandths(text):
    """A rain text such as 1.234 (cm) -> 1234, exactly."""
    whole, _, frac = text.partition(".")
    check(len(frac) <= 3, "rain %r has more than three decimals" % text)
    return int(whole) * 1000 + int((frac + "000")[:3])


def climate_lines(location, year, texts):
    lines = ["%-9s%9s  %s %d" % ("Date", "Rain(cm)", location, year)]
    for (d, m), text in zip(calendar_days(year), texts):
        date = "%02d.%02d.%02d" % (d, m, year % 100)
        line = "%-9s%9s" % (date, text)
        # what the program reads: characters 10 to 18, blanks removed, as a number
        check(line[9:18].strip() == text and thousandths(line[9:18].strip()) == thousandths(text),
              "%s %d: the rain of %s is not read back as %s" % (location, year, date, text))
        lines.append(line)
    check(len(lines) - 1 <= MAX_CLIMATE_DAYS, "too many day lines")
    return lines


# ---------------------------------------------------------------------------
# batch input: (compartment, location position, crop position, code, rate)

# The requests for crops that their location does not grow are listed here.
BATCH_NOT_GROWN = {("1", "2", "8"), ("1", "3", "14"), ("1", "9", "6"), ("2", "1", "8")}

BATCH_REQUESTS = [
    ("1", "1", "5", "35", "200"),       # winter cereals, Chateaudun
    ("1", "2", "5", "25", "1.5"),       # winter cereals, Hamburg, between 20 and 30 (winter pause)
    ("1", "2", "5", "65", "1"),         # winter cereals, Hamburg, flowering
    ("1", "2", "8", "35", "200"),       # bushberries at Hamburg: not grown there
    ("1", "3", "20", "12", "0.25"),     # spring cereals, Jokioinen
    ("1", "3", "14", "35", "100"),      # maize at Jokioinen: not grown there
    ("1", "4", "16", "55.5", "2"),      # winter oilseed rape, Kremsmunster, fractional code
    ("1", "4", "25", "68", "500"),      # vines, Kremsmunster
    ("1", "5", "3", "0", "750"),        # potatoes, Okehampton, sowing
    ("1", "5", "2", "95", "10"),        # grass, Okehampton, after the cut
    ("1", "6", "19", "61", "80"),       # soybeans, Piacenza
    ("1", "6", "23", "44", "1.25"),     # tobacco, Piacenza, code outside the crop's codes
    ("1", "7", "11", "70", "300"),      # citrus, Porto
    ("1", "7", "24", "5", "150"),       # tomatoes, Porto, code before emergence
    ("1", "8", "12", "89.9", "1000"),   # cotton, Sevilla, fractional near harvest
    ("1", "8", "4", "25", "60"),        # sugar beets, Sevilla, code the beet does not have
    ("1", "9", "6", "51", "250"),       # field beans at Thiva: not grown there
    ("1", "9", "17", "99", "20"),       # onions, Thiva, last code
    ("1", "1", "9", "41", "0"),         # cabbage, Chateaudun, zero rate
    ("2", "1", "1", "30", "200"),       # spring cereals, D1
    ("2", "2", "5", "25", "1.5"),       # winter field beans, D2
    ("2", "3", "25", "45", "100"),      # leafy vegetables (2nd), D3
    ("2", "4", "12", "60", "2.5"),      # winter oilseed rape, D4
    ("2", "5", "19", "65.5", "400"),    # sunflowers, D5
    ("2", "6", "22", "42", "50"),       # bulb vegetables (2nd), D6, winter-grown
    ("2", "6", "13", "95", "1000"),     # olives, D6, after harvest
    ("2", "7", "8", "35", "200"),       # hops, R1
    ("2", "7", "2", "29", "1.5"),       # winter cereals, R1, spring point of Kremsmunster
    ("2", "8", "24", "15", "75"),       # leafy vegetables, R2, emergence from the facts
    ("2", "9", "20", "120", "3"),       # tobacco, R3, code above every code
    ("2", "10", "3", "65", "600"),      # citrus, R4
    ("2", "10", "1", "31", "100"),      # spring cereals, R4
    ("2", "1", "8", "35", "200"),       # hops at D1: not grown there
    # kept last, so that the requests above keep their record numbers
    ("1", "3", "8", "35", "200"),       # bushberries, Jokioinen
    ("1", "1", "27", "41", "100"),      # cabbage (2nd), Chateaudun
    ("1", "9", "26", "65", "2"),        # vegetable beans (2nd), Thiva
    ("1", "8", "5", "25", "1.5"),       # winter cereals, Sevilla, spring point estimated
]


def batch_lines():
    lines = ["Compartment\tLocation\tCrop\tBBCH\tRate"]
    for req in BATCH_REQUESTS:
        lines.append("\t".join(req))
    return lines


# ---------------------------------------------------------------------------
# checks of the generated tables

def check_crop_dates(compartment, crops, locations):
    for c in crops:
        listed = stage_columns_of(c.codes)
        for loc in locations:
            est = c.estimates.get(loc)
            if not c.grown[loc]:
                check(est is None, "%s is dated at %s where it is not grown" % (c.name, loc))
                continue
            check(est is not None, "%s grown at %s but not dated" % (c.name, loc))
            days = [(k, d) for k, d in enumerate(est.columns) if d is not None]
            for (k1, d1), (k2, d2) in zip(days, days[1:]):
                check(d1 < d2, "%s at %s: column %d (%d) not before column %d (%d)"
                      % (c.name, loc, k1, d1, k2, d2))
            for k, d in days:
                check(1 <= d <= 730, "%s at %s: day %d outside 1..730" % (c.name, loc, d))
                check(k in listed, "%s at %s: dated column %d is not listed" % (c.name, loc, k))
                check(OPENING_CODES[k] in c.codes,
                      "%s: opening code %d of a dated column is not possible"
                      % (c.name, OPENING_CODES[k]))
            dated = [k for k, _ in days]
            check(len(dated) >= 2, "%s at %s has fewer than two dated stages" % (c.name, loc))
            for k in (0, 1, 2, 10):
                check(k in dated or k not in listed,
                      "%s at %s: column %d undated" % (c.name, loc, k))
            check(any(code in c.codes for code in (90, 91)),
                  "%s: harvest dated but 90/91 not possible" % c.name)
            if est.winter:
                check(est.columns[10] > 365, "%s at %s: winter crop harvested in year 1"
                      % (c.name, loc))
        check(any(c.grown[loc] for loc in locations), "%s is grown nowhere" % c.name)


def check_chateaudun_sources(facts, gw, sw):
    """The surface-water estimates that draw on Chateaudun take its FOCUS groundwater calendars;
    for every crop they take, these have the emergence, maximum canopy and harvest of its MACRO In
    FOCUS calendar too (the README says so)."""
    macro = {r["focus_crop"]: r for r in facts.gw_macro
             if r["location"] == "Chateaudun" and r["status"] == "found"}
    for c in sw:
        for sc, est in c.estimates.items():
            if est.method == "typical" or est.source not in ("Chateaudun", "Chateaudun (2nd)"):
                continue
            planting = 2 if est.source.endswith("(2nd)") else 1
            g = [x for x in gw
                 if x.key == c.key and x.planting == planting and "Chateaudun" in x.records]
            check(len(g) == 1 and g[0].focus_crop in macro,
                  "%s at %s: no Chateaudun calendar" % (c.name, sc))
            r, rec = macro[g[0].focus_crop], g[0].records["Chateaudun"]
            cols = ["emergence_date", "max_lai_date", "harvest_date"]
            if planting == 2:
                cols = ["crop2_" + x for x in cols]
            other = cycle_record("", r[cols[0]], "", r[cols[1]], r[cols[2]], False)
            check((other.e, other.m, other.h) == (rec.e, rec.m, rec.h),
                  "%s at %s: the FOCUS and MACRO calendars of Chateaudun differ" % (c.name, sc))


def check_interception(compartment, crops):
    for c in crops:
        for code, v in enumerate(c.interception):
            check(0 <= v <= 100, "%s: interception %r at %d" % (c.name, v, code))
            evergreen_sw = compartment == "SW" and c.ptype in EVERGREEN_TYPES
            if code > 89 and not evergreen_sw:
                check(v == 0, "%s: interception at %d not 0" % (c.name, code))
            if compartment == "SW" and code < 9 and not evergreen_sw:
                check(v == 0, "%s: interception at %d not 0" % (c.name, code))


def check_text_rules(out):
    for rel, text in out.files.items():
        check(text.endswith(CRLF), "%s does not end with CR LF" % rel)
        check("\n" not in text.replace(CRLF, ""), "%s has a bare line feed" % rel)
        check("\r" not in text.replace(CRLF, ""), "%s has a bare carriage return" % rel)
        lines = text.split(CRLF)[:-1]
        if rel.startswith("picture_"):
            for line in lines[1:]:
                check(line.endswith("\te"), "%s: row does not end with the field e" % rel)
        if rel.startswith("BBCH_"):
            n = int(lines[2].split("\t")[0])
            check(len(lines) == n + 3, "%s: %d crop rows announced, %d present"
                  % (rel, n, len(lines) - 3))
            for line in lines[3:]:
                check(line.count("\t") == 13, "%s: crop row with %d TABs" % (rel, line.count("\t")))
                check(line.endswith("\t"), "%s: crop row without its last TAB" % rel)
        if rel.startswith("crop_"):
            n = int(lines[0])
            check(len(lines) == 2 * n + 4, "%s: wrong number of lines" % rel)
            lead = 2 if "_GW_" in rel else 3
            for line in lines[3:n + 3] + lines[n + 4:2 * n + 4]:
                check(line.count("\t") == lead + 100 and line.endswith("\t"),
                      "%s: row with %d TABs" % (rel, line.count("\t")))
                for value in line.split("\t")[lead:lead + 100]:
                    float(value)  # never empty, always a plain number
                    check(value.replace(".", "", 1).isdigit(), "%s: value %r" % (rel, value))


# ---------------------------------------------------------------------------
# README of the data folder

def crop_table(w, heading, crops, locations, cell):
    """A README table of crops (rows) by locations (columns), cell(crop, location) in each."""
    w("| %s | " % heading + " | ".join(locations) + " |")
    w("| --- |" + " --- |" * len(locations))
    for c in crops:
        w("| %s | " % c.name + " | ".join(cell(c, loc) for loc in locations) + " |")
    w("")


def readme_text(facts, gw, sw, calendars, rain_stats):
    t = []
    w = t.append
    w("# Default data of Tillora")
    w("")
    w("These tables are Tillora's own, generated by `tools/make_default_data.py` from the fact")
    w("tables in `tools/facts/`. The groundwater crop calendars of all nine locations, the")
    w("calendars of D1..D6, those of maize and winter cereals in the runoff scenarios and the")
    w("daily rain are FOCUS scenario facts found in public repositories (see Sources). What the")
    w("facts do not give (the stages between their dates, the other crops of R1..R4, the")
    w("interception of crops without a public value) is Tillora's own estimate, and this README")
    w("says for every kind of cell which it is and how it was made. The tables are **not** an")
    w("official FOCUS release. Regenerate with `python3 tools/make_default_data.py`;")
    w("`python3 tools/check_default_data.py` verifies that this folder equals a fresh generation")
    w("byte for byte.")
    w("")
    w("All tables are ASCII text with CR LF line ends. In the TAB-separated tables every field is")
    w("followed by one TAB, except the count alone on line 1 of the interception tables and the")
    w("closing \"e\" of the picture rows.")
    w("")
    w("## Facts used (`tools/facts/`)")
    w("")
    w("| file | origin |")
    w("| --- | --- |")
    w("| `focus_gw_crop_calendar_all.tsv` | public: every crop of the FOCUS groundwater scenario files at the nine locations: emergence, maximum canopy, senescence, harvest, the winter-crop line |")
    w("| `focus_gw_daily_rain.tsv` | public: the daily FOCUS rain of the nine groundwater locations, years 07..26 |")
    w("| `focus_gw_crop_calendar.tsv` | public: the MACRO In FOCUS calendars of Chateaudun: the spring restart of its winter cereals, and the check that the surface-water estimates see the same Chateaudun dates in either FOCUS model |")
    w("| `focus_sw_crop_calendar.tsv` | public: FOCUS surface-water crop lists of D1..D6, R1..R4; dates of D1..D6 |")
    w("| `focus_sw_r_crop_calendar.tsv` | public: emergence, maximum canopy and harvest of maize at R1..R4 and of winter cereals at R1, R3, R4 |")
    w("| `focus_sw_r_emergence.tsv` | public: emergence days in R1..R4 for field beans, spring oilseed rape, leafy vegetables, vines |")
    w("| `efsa_interception.tsv` | public: FOCUS (2000) groundwater interception, EFSA (2014) subset, FOCUS Step 1-2 cover classes |")
    w("| `crops_gw.tsv`, `crops_sw.tsv` | Tillora's own: the crop rows and their order, the FOCUS name of each groundwater crop, crop type, picture family, interception source, surface-water crop numbers |")
    w("| `locations.tsv` | Tillora's own: location codes; climate offsets and source scenarios of the surface-water estimates |")
    w("| `phenology_types.tsv` | Tillora's own reading of the BBCH monograph: possible codes, sowing and BBCH 10 offsets per type |")
    w("| `perennial_offsets.tsv`, `typical_perennial.tsv`, `typical_annual.tsv` | Tillora's own typical phenology |")
    w("| `interception_own.tsv` | Tillora's own interception of apples, bushberries, citrus and vines (groundwater) |")
    w("")
    w("## Sources")
    w("")
    w("- FOCUS PELMO 6.6.4 scenario folder (crop files and climate files of the nine groundwater")
    w("  locations), copied from a FOCUS PELMO installation into `github:reyemDarnok/active-learning`")
    w("  (commit f45d3e7c, folder `specific_work/pelmo/compound.koc/0/FOCUS/sample/FOCUS/`):")
    w("  `focus_gw_crop_calendar_all.tsv` and `focus_gw_daily_rain.tsv`. Cross-checked against")
    w("  seven FOCUS PELMO 5.5.3 scenario files in `github:jranke/pfm` and three FOCUS PEARL input")
    w("  files (same emergence and harvest dates), and against the Chateaudun rain of MACRO In FOCUS")
    w("  (same 20-year mean). Crop records past year 66 of the FOCUS files have broken year fields")
    w("  and were left out of the facts; years 1 to 66 repeat one pattern.")
    w("- FOCUS PRZM-SW 4.3.1 inputs of SWASH projects in `github:sreyem/transfer`: maize from commit")
    w("  80ca04b6aef8, `FFA_st.zip!FFA_st/PRZM/maize/R<n>-MZ-.INP`; winter cereals from commit")
    w("  4911b01331e4, `VFSmod_JW.7z!VFSmod/PRZM/cereals_winter/R<n>-CW-.INP`:")
    w("  `focus_sw_r_crop_calendar.tsv`.")
    w("- The MACRO In FOCUS 5.5.4 crop database, `github:julienmoeys/macrounchained` (commit 9f47c80,")
    w("  `inst/focus_scenario/5.5.4/crops/crops_utf8.csv`): the D1..D6 dates of")
    w("  `focus_sw_crop_calendar.tsv` and the Chateaudun dates of `focus_gw_crop_calendar.tsv`.")
    w("- The FOCUS groundwater crop names: `github:jranke/pfm` (commit b380552,")
    w("  `R/FOCUS_PELMO_data.R`).")
    w("- The crops of R1..R4: the `cropXScenarios` list of a public VB.NET FOCUS surface-water")
    w("  module (search-index file id 14348880747; the index does not name its repository).")
    w("- The R1..R4 emergence days of `focus_sw_r_emergence.tsv`: the Pesticide Application Timer")
    w("  input summaries (PAT.TXT) of public FOCUS Step 3 runs.")
    w("- Interception: FOCUS (2000) groundwater report Table 1.6 as reproduced in EPPO Standard")
    w("  PP 1/207(2), Appendix 2, Table 1; EFSA (2014), EFSA Journal 12(5):3662, subset as encoded")
    w("  in `github:jranke/pfm` (commit 49285cb, `inst/data_generation/EFSA_GW_interception.R`); the")
    w("  FOCUS Step 1-2 scenario file as extracted in `github:jranke/pfm` (commit 49285cb,")
    w("  `data/FOCUS_Step_12_scenarios.RData`).")
    w("- BBCH codes: Meier, U. (ed.) 2001, *Growth stages of mono- and dicotyledonous plants*,")
    w("  2nd ed., BBA.")
    w("")
    w("## Files")
    w("")
    w("| file | content |")
    w("| --- | --- |")
    w("| `BBCH_GW_<location>.tab` (9) | stage dates of the %d groundwater crop rows at one groundwater location |" % len(gw))
    w("| `BBCH_SW_<scenario>.tab` (10) | stage dates of the %d surface-water crop rows at one scenario D1..D6, R1..R4 |" % len(sw))
    w("| `crop_GW_Interception.Tab`, `crop_SW_Interception.Tab` | interception (%) at BBCH codes 0..99 and the possible BBCH codes of each crop |")
    w("| `picture_GW.tab`, `picture_SW.tab` | plant picture number per BBCH code and crop |")
    w("| `climate files/<code>_<yy>.cli` (180) | daily rain of the nine groundwater locations, years 07..26 (1907..1926) |")
    w("| `bbch.in` | a sample batch input of %d requests |" % len(BATCH_REQUESTS))
    w("")
    w("## Stage-date tables")
    w("")
    w("Columns (opening code, name): " + ", ".join("%02d %s" % (c, n) for c, n in zip(OPENING_CODES, STAGE_NAMES)) + ".")
    w("Dates are dd.mm.yy in a two-year crop cycle (yy 01 = the year of emergence, 02 = the")
    w("following year; 365-day years). \"not def.\" marks a stage that the crop does not have")
    w("(its family has no such principal stage) and every stage of a crop that the location does")
    w("not grow. The last field is the hibernation flag: 1 for the winter crops that emerge in")
    w("autumn and restart growth in spring (winter cereals and winter oilseed rape wherever they")
    w("grow, also where their spring point is estimated; the winter field beans of D2 and the")
    w("winter-grown bulb vegetables (2nd) of D6), else 0. The sugar beets of Sevilla, sown in")
    w("autumn and harvested in July, are no winter crop: FOCUS gives them no winter pause, and")
    w("beet has no codes 21 to 29 for the flag to act on.")
    w("")
    first = [c.name for c in gw if c.planting == 1]
    second = [c.name for c in gw if c.planting == 2]
    w("Crop order, groundwater: the %d crops of the FOCUS groundwater crop list (Apples, Grass and" % len(first))
    w("alfalfa, Potatoes, Sugar beets, Winter cereals, then the others alphabetically), then the")
    w("second crops of the year, " + ", ".join("\"%s\"" % n for n in second) + ", in the")
    w("order of their first crops. The second crops come last so that crop positions 1 to %d, which" % len(first))
    w("users' `bbch.in` files name, stay the same crops. A second-crop row is \"not def.\" at every")
    w("location without a second crop of that crop. Surface water: alphabetical by the FOCUS")
    w("surface-water crop name, a second planting directly after the first as a crop of its own")
    w("(\"... (2nd)\").")
    w("")
    w("## Groundwater: the FOCUS calendars")
    w("")
    w("A crop is grown at a location exactly when the FOCUS scenario folder has a crop file for it")
    w("there (`focus_gw_crop_calendar_all.tsv`); every other crop is \"not def.\" in every stage.")
    w("Each crop record gives emergence, maturation, senescence and harvest. They are read as:")
    w("")
    w("- emergence = BBCH 09, in cycle year 01;")
    w("- maturation = the date of maximum canopy (an interpretation: it is what the MACRO In FOCUS")
    w("  calendars call the date of maximum LAI, and the FOCUS PEARL files agree); it is an anchor")
    w("  of the annual crops and of grass (below);")
    w("- harvest = BBCH 90, in the cycle year the FOCUS year field gives it;")
    w("- senescence is not used: the table has no column for it.")
    w("")
    if calendars.broken:
        w("Broken year fields. The FOCUS citrus files give the year of the harvest as 98 and of the")
        w("senescence as 98 or 199, which no two-year crop cycle can mean. They are read as the year")
        w("of emergence (the conservative reading: the citrus season 1 January to 31 December of one")
        w("year), here: " + "; ".join(calendars.broken) + ".")
        w("")
    w("Winter crops (winter cereals, winter oilseed rape) have a spring point S, the restart of")
    w("growth after winter. It is BBCH 30, and BBCH 20 lies 14 days after emergence, so that the")
    w("winter pause between them is the same kind of pause for every winter crop (the program")
    w("counts codes 21 to 29 of a crop with the hibernation flag back from the day of BBCH 30).")
    w("S is taken, in this order:")
    w("")
    w("1. from the \"winter crop\" line of the FOCUS crop file, whose first value reads as a")
    w("   spring date dd.mm (an interpretation: the restart of growth in spring);")
    w("2. where the file has no such line, from the MACRO In FOCUS calendar of the same crop at the")
    w("   same site, if its emergence, maximum canopy and harvest equal the FOCUS ones (Chateaudun")
    w("   itself; D6, which lies at Thiva);")
    w("3. else it is estimated: midway between BBCH 20 (emergence + 14 days) and the maximum")
    w("   canopy, rounded to whole days, halves up. These are crops of the southern sites with")
    w("   mild winters, Porto and Sevilla, whose FOCUS crop files give them no winter pause.")
    w("")
    w("| location | crop | S | from |")
    w("| --- | --- | --- | --- |")
    for loc in GW_LOCATIONS:
        for c in gw:
            rec = c.records.get(loc)
            if rec is not None and rec.winter:
                w("| %s | %s | %s | %s |" % (loc, c.name, stage_text(rec.s)[:5], rec.spring))
    w("")
    w("Two crops a year. Where FOCUS grows a second crop of the same crop in the same year, it has")
    w("a row of its own (see Crop order), dated from the second record like any annual crop, with")
    w("its own emergence in cycle year 01:")
    w("")
    for c in gw:
        if c.planting == 2:
            spans = ["%s %s..%s" % (loc, stage_text(r.e)[:5], stage_text(r.h)[:5])
                     for loc, r in sorted(c.records.items(), key=lambda x: GW_LOCATIONS.index(x[0]))]
            w("- %s: %s." % (c.name, ", ".join(spans)))
    w("")
    w("Perennial crops:")
    w("")
    w("- Apples, bushberries, vines: emergence = bud burst, harvest = the end of leaf cover, as the")
    w("  MACRO In FOCUS calendars of Chateaudun read them; the maximum canopy is not an anchor")
    w("  (these crops flower before their full canopy).")
    w("- Strawberries: emergence = the start of growth (new leaves), harvest = the end of the")
    w("  season; the maximum canopy is not an anchor.")
    w("- Citrus: FOCUS gives the season 1 January to 31 December (canopy all year, maximum canopy")
    w("  on 2 January). BBCH 09 is 1 January and BBCH 90 31 December; a stage before the season")
    w("  cannot be placed in the crop cycle, so groundwater citrus has no codes 00 to 08 (its own")
    w("  type `citrus`) and BBCH 00 is \"not def.\".")
    w("- Grass and alfalfa: FOCUS splits the year into three or four cuts, each a record whose")
    w("  maturation and harvest fall on the same day. The table has one row per crop, so it")
    w("  describes one growth of the sward through the season: emergence = the start of the first")
    w("  cut's growth, maximum canopy = the first cut's (at flowering, column 60), harvest = the")
    w("  end of the last cut. The first cut's own harvest cannot be the harvest anchor, because it")
    w("  falls on the day of its maximum canopy; the end of the last cut is the season's end, the")
    w("  harvest reading of the other perennials. The cuts in between are not stages of their own.")
    w("")
    w("## Placing the stage columns")
    w("")
    w("From the anchors emergence (E), spring point (S), maximum canopy (M) and harvest (H):")
    w("")
    w("- 09 = E; 00 = E less the sowing offset of the family; 10 = E plus the BBCH 10 offset;")
    w("- winter crops: 20 = E + 14 days, 30 = S (cycle year 02);")
    w("- 60 = M for families that flower in the crop cycle; for sugar beet and the leafy, root and")
    w("  bulb vegetables (no flowering before harvest) M goes to 40 (development of the harvested")
    w("  part);")
    w("- 90 = H;")
    w("- every other stage the family has lies evenly between the anchors around it (rounded to")
    w("  whole days, halves up).")
    w("")
    w("Apples, bushberries, vines, strawberries and citrus (families with placement `offsets`)")
    w("take only E and H; their other stages lie at typical distances from them")
    w("(`tools/facts/perennial_offsets.tsv`); BBCH 00 (dormant bud) is 30 days before E, but never")
    w("before 1 January. Surface-water crops without dated facts (grass, hops, citrus, olives of")
    w("the D and R scenarios) take typical dates of a reference location")
    w("(`tools/facts/typical_perennial.tsv`), moved by the climate offsets of the surface-water")
    w("estimates; soybeans and tobacco in the R scenarios typical anchors")
    w("(`tools/facts/typical_annual.tsv`).")
    w("")
    w("| type | crops | placement | sowing offset (days before E) | BBCH 10 offset (days after E) | M at column | principal stages |")
    w("| --- | --- | --- | --- | --- | --- | --- |")
    users = {}
    for c in gw + sw:
        users.setdefault(c.ptype, [])
        if c.key not in users[c.ptype]:
            users[c.ptype].append(c.name if c in gw else c.key)
    for name, r in facts.types.items():
        cols = stage_columns_of(possible_codes(facts, name))
        stages = sorted({0 if k <= 1 else (k - 1 if k < 10 else 9) for k in cols})
        if r["placement"] == "anchors":
            sow, off10 = r["sowing_offset_days"], r["bbch10_offset_days"]
        elif r["placement"] == "offsets":
            o = facts.perennial_offsets[name]
            sow = "-" if o["c00"] == "-" else o["c00"][2:] + " (dormancy)"
            off10 = o["c10"][2:]
        else:
            sow = off10 = "typical"
        w("| %s | %s | %s | %s | %s | %s | %s |" % (
            name, "; ".join(sorted(set(users.get(name, [])))), r["placement"], sow, off10,
            r["max_lai_column"] if r["placement"] == "anchors" else "-",
            " ".join(str(s) for s in stages)))
    w("")
    w("## Surface water")
    w("")
    w("D1..D6 take the MACRO In FOCUS calendars as they are. R1..R4 have FOCUS calendars only for")
    w("maize (R1..R4) and winter cereals (R1, R3, R4), from the PRZM inputs of")
    w("`focus_sw_r_crop_calendar.tsv`: emergence, maximum canopy and harvest, read as in")
    w("groundwater. They give no spring point: R1 takes that of Kremsmunster, R3 and R4 the")
    w("midway estimate of the groundwater winter crops. Every other R crop is estimated: its")
    w("dates come from the first scenario of the scenario's source list that grows the crop, shifted by the")
    w("difference of the climate offsets (offset of the target less offset of the source; positive")
    w("= later). The shift moves S, M and H; for a winter crop it moves the autumn emergence the")
    w("other way (a later spring goes with an earlier autumn). Where `focus_sw_r_emergence.tsv`")
    w("gives an emergence day, the dated cycle (of any scenario) whose emergence lies nearest is")
    w("moved as a whole so that its emergence falls on that day. R1's winter crops take the spring")
    w("point of Kremsmunster (its FOCUS winter-crop line). The sources are the D scenarios and the")
    w("FOCUS groundwater calendars of Chateaudun; for every crop these estimates take from")
    w("Chateaudun, its FOCUS calendar has the same emergence, maximum canopy and harvest as its")
    w("MACRO In FOCUS calendar (the generator checks this), so the estimates stand on one reading")
    w("of Chateaudun whichever FOCUS model is looked at.")
    w("")
    w("| location | climate offset (days) | sources, in order (shift in days) |")
    w("| --- | --- | --- |")
    for (comp, name), r in facts.locations.items():
        if r["climate_offset_days"] == "-":
            continue
        srcs = facts.sources(comp, name)
        text = ", ".join("%s (%+d)" % (s, facts.offset(name) - facts.offset(s)) for s in srcs) or "-"
        w("| %s | %s | %s |" % (name, r["climate_offset_days"], text))
    w("")
    w("Chateaudun and Piacenza appear only as reference locations of typical dates (offsets 0 and")
    w("-10). Crop presence: the crop lists of `focus_sw_crop_calendar.tsv`; R1..R4 grow first")
    w("plantings only (no second plantings are known there).")
    w("")
    w("## How each grown crop was dated")
    w("")
    w("Groundwater (every anchor from the FOCUS calendar of the location): `E M H` = emergence,")
    w("maximum canopy and harvest; `S` = spring point from the winter-crop line, `S(MACRO)` from")
    w("MACRO In FOCUS, `s` estimated; `E H` = emergence and harvest only (typical distances);")
    w("`E M H (cuts)` = grass, read from its cuts; `-` = not grown.")
    w("")

    def gw_cell(c, loc):
        rec = c.records.get(loc)
        if rec is None:
            return "-"
        if facts.types[c.ptype]["placement"] == "offsets":
            return "E H"
        if c.ptype == "grass":
            return "E M H (cuts)"
        if not rec.winter:
            return "E M H"
        return "E M H " + {SPRING_LINE: "S", SPRING_MIDWAY: "s"}.get(rec.spring, "S(MACRO)")

    crop_table(w, "GW crop", gw, GW_LOCATIONS, gw_cell)

    w("Surface water (method: facts; neighbour = shifted from a source; r-emergence = moved onto")
    w("the emergence day of the facts; typical = typical dates of a reference location; the number")
    w("is the shift in days; +S(K) = the spring point of Kremsmunster, +s = the spring point")
    w("estimated midway between BBCH 20 and the maximum canopy):")
    w("")

    def sw_cell(c, loc):
        e = c.estimates.get(loc)
        if e is None:
            return "-"
        method = e.method.replace("+spring point of Kremsmunster", "+S(K)").replace(
            "+estimated spring point", "+s")
        return method if e.method.startswith("facts") else "%s %s %+d" % (method, e.source, e.shift)

    crop_table(w, "SW crop", sw, SW_SCENARIOS, sw_cell)
    w("## What is estimated")
    w("")
    w("Facts, in the stage-date tables: the crop presence everywhere; in groundwater BBCH 09, the")
    w("column of the maximum canopy (60, or 40) of the annual crops and grass, BBCH 90, and BBCH 30")
    w("of a winter crop where its S comes from the winter-crop line or MACRO In FOCUS; in D1..D6 and")
    w("in the R crops marked \"facts\" the same columns from their calendars. Estimated (Tillora's")
    w("own):")
    w("")
    w("- in every dated row, BBCH 00 (the sowing offset or the dormancy 30 days before E), BBCH 10")
    w("  (the BBCH 10 offset), BBCH 20 of winter crops (E + 14 days) and every other column between")
    w("  the anchors (evenly spaced, or at typical distances for the `offsets` families);")
    w("- the spring point of the winter crops marked `s` or `+s` above, and of the R1 winter crops")
    w("  (Kremsmunster's, `+S(K)`);")
    w("- every date of the R crops not marked \"facts\" and every date of the crops marked")
    w("  \"typical\" (surface-water grass, hops, citrus, olives, soybeans, tobacco);")
    w("- the interception of apples, bushberries, citrus and vines in groundwater")
    w("  (`tools/facts/interception_own.tsv`), and the mapping of the surface-water cover classes")
    w("  to BBCH codes (below);")
    w("- the possible codes and the pictures (Tillora's reading of the BBCH monograph).")
    w("")
    w("## Crop-interception and possible-stage tables")
    w("")
    w("Line 1 holds N, lines 2 and 3 headings, then N interception rows, one heading, N")
    w("possible-stage rows. Groundwater rows begin with the export flag (1 for every crop, since")
    w("every crop is grown somewhere) and the name; surface-water rows with the crop number, the")
    w("planting number and the name. A second crop has the rows of its first crop. Crop numbers")
    w("(surface water) are Tillora's own: the crops numbered 1..%d in list order, a second planting" % max(c.number for c in sw))
    w("keeping the number of its crop with planting number 2. No crop has the number 99.")
    w("")
    w("Interception, groundwater: EFSA (2014) per BBCH decade for cereals, oilseed rape, beans,")
    w("peas and tomatoes; the FOCUS (2000) groundwater table (ranges 00-09, 10-19, 20-39, 40-89,")
    w("90-99) for cabbage, carrots, cotton, grass, linseed, maize, onions, potatoes, soybeans,")
    w("strawberries, sugar beets, sunflower and tobacco; Tillora's own values")
    w("(`tools/facts/interception_own.tsv`) for apples, bushberries, citrus and vines, for which")
    w("the facts hold none. Codes 90..99 are 0.")
    w("")
    w("Interception, surface water: the FOCUS Step 1-2 cover classes mapped to BBCH codes:")
    w("annual crops and grass 09-19 minimal, 20-39 average, 40-89 full crop cover; pome/stone")
    w("fruit, vines and hops 09-19 minimal, 20-59 average, 60-89 full; codes below 9 and above 89")
    w("are 0. Citrus and olives (evergreen) keep their canopy value at every code 0..99.")
    w("")
    w("Possible codes: the codes of the BBCH monograph (Meier 2001) for the family as listed per")
    w("type in `tools/facts/phenology_types.tsv`, plus the opening code (00, 09, 10, 20 .. 90) of")
    w("every principal stage the family has, so that each dated stage is listed and can be")
    w("selected at its own date. Stages 5-8 of vegetables and beet, which occur only in seed")
    w("production, are left out.")
    w("")
    w("## Picture tables")
    w("")
    w("Picture = 10 x family + principal stage (code div 10) for every possible code, empty where")
    w("the code is not possible. Families: " + ", ".join(sorted({"%s %d" % (c.name, c.family) for c in gw if c.planting == 1})) + "; a second crop has the pictures of its first crop.")
    w("Linseed uses the oilseed rape pictures and bushberries those of pome and stone fruit")
    w("(neither has a family of its own). Special pictures: 201 (seed in the soil) at code 00 and")
    w("202 (stubble) at codes 97-99 of annual crops; 203 (bare tree) at codes 00-03 and 97, 205")
    w("(full blossom) at 65 and 206 (fruit) at 99 of apples and pome/stone fruit; 204 (pruned vine)")
    w("at codes 00-03 and 97 of vines; 207 (mown grass) at 99 of grass.")
    w("")
    w("## Climate files")
    w("")
    w("Line 1 is a heading; then one line per calendar day (366 in 1908, 1912, 1916, 1920 and")
    w("1924): the date dd.mm.yy in characters 1-8 and the day's rain in centimetres in characters")
    w("10-18, right-aligned. The rain is the FOCUS rain of the location, day for day, written with")
    w("the very digits of the FOCUS climate files (`focus_gw_daily_rain.tsv`), so that characters")
    w("10-18 read as a number give exactly the FOCUS value; the generator checks this for every")
    w("day. The leap days are those of the FOCUS files. Nothing in these files is estimated.")
    w("")
    w("| location | code | 20-year mean of the files (mm/yr) |")
    w("| --- | --- | --- |")
    for name, code, mean in rain_stats:
        w("| %s | %s | %.1f |" % (name, code, mean))
    w("")
    w("## bbch.in")
    w("")
    w("A header line and %d requests (compartment 1 = groundwater, 2 = surface water; location and" % len(BATCH_REQUESTS))
    w("crop positions 1-based in the order of these tables; BBCH code; nominal rate). They cover")
    w("every groundwater location, both compartments, winter and spring crops, second crops,")
    w("codes inside and outside the crops' codes, fractional codes and rates, and %d crops not" % len(BATCH_NOT_GROWN))
    w("grown at the requested location.")
    w("")
    return "\n".join(t) + "\n"


# ---------------------------------------------------------------------------

def build():
    facts = Facts()
    calendars = GwCalendars(facts)
    gw = gw_crops(facts, calendars)
    sw = sw_crops(facts)
    est = Estimator(facts, gw)

    for c in gw:
        for loc, rec in c.records.items():
            c.estimates[loc] = gw_estimate(facts, c, rec)
        c.interception = gw_interception(facts, c)
    for c in sw:
        for sc in SW_SCENARIOS:
            if c.grown[sc]:
                c.estimates[sc] = est.estimate(sc, c.key, c.planting, c.ptype, c.codes)
        c.interception = sw_interception(facts, c)

    check_crop_dates("GW", gw, GW_LOCATIONS)
    check_crop_dates("SW", sw, SW_SCENARIOS)
    check_chateaudun_sources(facts, gw, sw)
    check_interception("GW", gw)
    check_interception("SW", sw)
    check(len(gw) <= 101 and len(sw) <= 101, "too many crops")

    out = Output()
    for loc in GW_LOCATIONS:
        out.put("BBCH_GW_%s.tab" % loc, stage_table_lines("Groundwater " + loc, gw, loc))
    for sc in SW_SCENARIOS:
        out.put("BBCH_SW_%s.tab" % sc, stage_table_lines("Surface water " + sc, sw, sc))
    out.put("crop_GW_Interception.Tab", interception_lines("GW", gw))
    out.put("crop_SW_Interception.Tab", interception_lines("SW", sw))
    out.put("picture_GW.tab", picture_lines(gw))
    out.put("picture_SW.tab", picture_lines(sw))

    series = focus_rain(facts)
    check(sorted(series) == sorted(facts.locations[("GW", l)]["code"] for l in GW_LOCATIONS),
          "climate series do not match the locations")
    stats = []
    for name in GW_LOCATIONS:
        code = facts.locations[("GW", name)]["code"]
        total = sum(thousandths(t) for y in CLIMATE_YEARS for t in series[code][y])
        # thousandths of a centimetre are hundredths of a millimetre
        stats.append((name, code, total / 100.0 / len(CLIMATE_YEARS)))
        for y in CLIMATE_YEARS:
            out.put("climate files/%s_%02d.cli" % (code, y % 100),
                    climate_lines(name, y, series[code][y]))

    lines = batch_lines()
    for req in BATCH_REQUESTS:
        comp, loc, crop = int(req[0]), int(req[1]), int(req[2])
        check(comp in (1, 2), "batch compartment")
        locs, crops = (GW_LOCATIONS, gw) if comp == 1 else (SW_SCENARIOS, sw)
        check(1 <= loc <= len(locs) and 1 <= crop <= len(crops), "batch request %r" % (req,))
        grown = crops[crop - 1].grown[locs[loc - 1]]
        check(grown == (req[:3] not in BATCH_NOT_GROWN),
              "batch request %r: crop grown = %s" % (req, grown))
    out.put("bbch.in", lines)

    check_text_rules(out)
    readme = readme_text(facts, gw, sw, calendars, stats)
    out.files["README.md"] = readme  # plain LF text for people, not read by the program
    return out


def write(out, folder):
    for rel, text in sorted(out.files.items()):
        path = os.path.join(folder, *rel.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(text.encode("ascii" if rel != "README.md" else "utf-8"))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(REPO, "data"), help="output folder")
    args = ap.parse_args(argv)
    try:
        out = build()
    except DataError as e:
        print("make_default_data: " + str(e), file=sys.stderr)
        return 1
    write(out, args.out)
    print("wrote %d files to %s" % (len(out.files), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
