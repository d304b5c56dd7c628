#!/usr/bin/env python3
"""Writes the marketplace's catalogue seed: sim/data/games.json, offers.json, catalogue.json and
searchwords.json.

    python3 sim/tools/make-catalogue.py [OUTPUT_DIR]

The output is the same on every run (a fixed random seed, no clock): edit this script, run it and
check the JSON files in. Every game, area, server, seller and offer title is invented.
"""
import json
import os
import random
import sys

SEED = 20260115

# Kinds of goods: 0 装备, 1 游戏币, 2 帐号, 3 升级 (power-levelling), 5 点卡, 11 元宝.
# Trading modes the app handles: 1 guarantee, 2 consignment, 5 account trade; 3 and 4 are
# offered too, and the app refuses them.

# (id, name, pinyin by syllable ("=" marks a Latin or digit part), kinds, camps, areas, money unit,
# categories)
# camps: (name, suspended); areas: (name, [(server, suspended)]); categories: (name, kind, [sub-categories]).
GAMES = [
    (101, "阿露娜远航", "a lu na yuan hang", "0,1,2", [],
     [("电信一区", ["星港码头", "白帆湾", "珊瑚礁"]), ("网通一区", ["灯塔岬", "海鸥岛"])],
     "金", [("装备", 0, ["武器", "防具", "饰品"]), ("游戏币", 1, []), ("帐号", 2, [])]),
    (102, "百炼星途", "bai lian xing tu", "0,1,2,3", [],
     [("华东大区", ["流火", "惊蛰", "霜降"]), ("华南大区", ["谷雨", "白露"]), ("华北大区", ["立春"])],
     "万金", [("装备", 0, ["武器", "防具"]), ("游戏币", 1, []), ("帐号", 2, ["成品号", "新手号"]),
              ("代练", 3, [])]),
    (103, "斗笠江湖", "dou li jiang hu", "0,1,2,5", [("天机阁", 0), ("逍遥谷", 0), ("无相寺", 0)],
     [("江南区", ["烟雨楼", "断桥", "寒山"]), ("塞北区", ["雁门", "长城脚下"]), ("巴蜀区", ["青城", "峨眉月"])],
     "两", [("装备", 0, ["兵器", "暗器", "坐骑"]), ("游戏币", 1, []), ("帐号", 2, []), ("点卡", 5, [])]),
    (104, "风起青岚", "feng qi qing lan", "1,2", [],
     [("安卓区", ["青岚一服", "青岚二服"]), ("iOS区", ["青岚三服"])],
     "金", [("游戏币", 1, []), ("帐号", 2, [])]),
    (105, "幻境方舟", "huan jing fang zhou", "0,1,2,11", [],
     [("双线一区", ["方舟号", "晨曦", "暮光"]), ("双线二区", ["极光", "星云"])],
     "金币", [("装备", 0, ["武器", "防具"]), ("金币", 1, []), ("游戏币", 1, []), ("元宝", 1, []),
              ("帐号", 2, []), ("元宝", 11, [])]),
    (106, "九霄云梦录", "jiu xiao yun meng lu", "0,1,2", [],
     [("电信一区", ["紫霄宫", "云梦泽", "落霞峰", "听雨轩"]), ("电信二区", ["凌云渡", "栖凤台", "望月楼"]),
      ("网通一区", ["北辰殿", "太和殿"]), ("双线区", ["天枢", "天璇"])],
     "万两", [("装备", 0, ["武器", "防具", "饰品", "法宝"]), ("材料", 0, []), ("游戏币", 1, []),
              ("帐号", 2, ["成品号", "新手号"])]),
    (107, "龙鳞纪元", "long lin ji yuan", "0,1,2,3", [("龙裔", 0), ("人族", 0), ("精灵", 0), ("暗裔", 1)],
     [("一区", ["赤龙", "青龙", "白龙"]), ("二区", ["黑龙", "金龙"])],
     "金", [("装备", 0, ["武器", "护甲", "坐骑"]), ("游戏币", 1, []), ("帐号", 2, []), ("代练", 3, [])]),
    (108, "墨羽仙途", "mo yu xian tu", "0,1,2", [("仙门", 0), ("魔道", 0)],
     [("仙界一区", ["蓬莱", "瀛洲", "方丈"]), ("仙界二区", ["昆仑", "不周"])],
     "灵石", [("装备", 0, ["法器", "仙衣"]), ("游戏币", 1, []), ("帐号", 2, [])]),
    (109, "青石剑歌", "qing shi jian ge", "0,1", [],
     [("剑歌一区", ["青石巷", "剑冢"]), ("剑歌二区", ["问心崖"])],
     "银两", [("装备", 0, ["剑", "剑穗"]), ("金币", 1, []), ("元宝", 1, [])]),
    (110, "山海旅人", "shan hai lv ren", "0,2", [],
     [("东荒区", ["青丘", "汤谷"]), ("西荒区", ["昆仑墟", "弱水"])],
     "贝", [("武器", 0, []), ("防具", 0, []), ("帐号", 2, [])]),
    (111, "王庭之刃", "wang ting zhi ren", "0,1,2", [("王庭", 0), ("义军", 0)],
     [("王城区", ["王座", "金殿", "玉阶"]), ("边境区", ["荒原", "烽火台"])],
     "金", [("装备", 0, ["刀剑", "铠甲"]), ("游戏币", 1, []), ("帐号", 2, [])]),
    (112, "雾川行记", "wu chuan xing ji", "1,2", [],
     [("雾川区", ["渡口", "竹林"]), ("晴川区", ["石桥"])],
     "铜钱", [("游戏币", 1, []), ("帐号", 2, [])]),
    (113, "武陵秋色", "wu ling qiu se", "0,1,2", [],
     [("秋色一区", ["桃源", "落英"]), ("秋色二区", ["渔舟", "枫林"])],
     "两", [("装备", 0, ["兵刃"]), ("游戏币", 1, []), ("帐号", 2, [])]),
    (114, "星穹织者", "xing qiong zhi zhe", "0,1,2,5", [("联邦", 0), ("帝国", 0)],
     [("银河一区", ["天琴", "天鹰", "天鹅"]), ("银河二区", ["猎户", "仙后"])],
     "星币", [("装备", 0, ["舰船", "武装"]), ("游戏币", 1, []), ("帐号", 2, []), ("点卡", 5, [])]),
    (115, "DNR深渊契约", "=dnr shen yuan qi yue", "0,1,2", [],
     [("跨一区", ["深渊之门", "血色回廊", "幽暗密林"]), ("跨二区", ["遗忘之地", "暗影峡谷"])],
     "金", [("装备", 0, ["武器", "防具", "首饰"]), ("游戏币", 1, []), ("帐号", 2, [])]),
    (116, "LZX战术前线", "=lzx zhan shu qian xian", "2,5", [],
     [("微信区", ["前线一服", "前线二服"]), ("QQ区", ["前线三服"])],
     "", [("帐号", 2, ["满级号", "初始号"]), ("点卡", 5, [])]),
    (117, "Q萌牧场", "=q meng mu chang", "1,2", [],
     [("安卓区", ["向日葵", "苜蓿"]), ("iOS区", ["蒲公英"])],
     "金", [("游戏币", 1, []), ("帐号", 2, [])]),
    (118, "3号星港", "=3 hao xing gang", "0,2", [],
     [("一号星域", ["停泊位", "补给站"])],
     "", [("装备", 0, ["引擎", "护盾"]), ("帐号", 2, [])]),
    # In the game list but with no kinds: the app never stores it.
    (119, "旧梦残卷", "jiu meng can juan", "", [], [], "", []),
    # Open for pre-registration: kinds and categories, no areas yet.
    (120, "云梦新章", "yun meng xin zhang", "0,1", [], [], "金", [("装备", 0, []), ("游戏币", 1, [])]),
]

# Servers that are down for maintenance: left out when only running ones are asked for.
SUSPENDED_SERVERS = {"珊瑚礁", "听雨轩", "白龙", "方丈", "仙后"}

CATEGORY_SPELL = {
    "装备": "zhuang bei", "游戏币": "you xi bi", "帐号": "zhang hao", "代练": "dai lian", "点卡": "dian ka",
    "金币": "jin bi", "元宝": "yuan bao", "材料": "cai liao", "武器": "wu qi", "防具": "fang ju",
}

SELLERS = [
    ("10002", "seller02", 8), ("20011", "青衫客", 10), ("20012", "南山居士", 7), ("20013", "星河小铺", 9),
    ("20014", "老张游戏", 5), ("20015", "月下独酌", 6), ("20016", "金牌商行", 10), ("20017", "小鱼干", 3),
    ("20018", "风行者", 4), ("20019", "北冥有鱼", 8), ("20020", "一叶知秋", 2), ("20021", "快手阿杰", 6),
]

EQUIPMENT = ["赤焰长枪", "寒霜战刃", "玄铁重剑", "流云法杖", "碧落护腕", "星辰战甲", "紫电靴", "青鸾羽冠",
             "龙吟弓", "凤鸣琴", "破军刀", "归墟指环", "太虚护符", "幽冥披风"]
EQUIP_NOTES = ["全属性", "暴击加成", "满强化", "附魔完成", "可交易", "秒发", "绑定前最后一件", "带宝石"]
ACCOUNT_CLASSES = ["剑客", "法师", "刺客", "牧师", "游侠", "战士", "术士", "枪手"]
ACCOUNT_NOTES = ["全套时装", "稀有坐骑", "资料齐全", "可换绑", "毕业装备", "限定称号", "首充号"]
GOLD_NOTES = ["安全快速到账", "秒发", "量大从优", "在线交易", "邮寄发货"]


def pretty_price(rng, low, high):
    """A price in 1/10000 yuan: whole yuan, or yuan with .5, .8 or .99 now and then."""
    yuan = rng.randint(low, high)
    cents = rng.choice([0, 0, 0, 0, 50, 80, 99])
    return yuan * 10000 + cents * 100


def spelling(syllables):
    """The full spelling and the initials of a name spelled by syllable: "=dnr shen yuan" gives
    ("dnrshenyuan", "dnrsy"); a part marked "=" counts whole in the initials."""
    full, initials = "", ""
    for part in syllables.split():
        if part.startswith("="):
            full += part[1:]
            initials += part[1:]
        else:
            full += part
            initials += part[0]
    return full, initials


def date_text(rng):
    day = rng.randint(0, 45)  # 2025/12/01 .. 2026/01/15
    month, year, mday = (12, 2025, day + 1) if day < 31 else (1, 2026, day - 30)
    return "%04d/%02d/%02d %02d:%02d:%02d" % (year, month, mday, rng.randint(0, 23), rng.randint(0, 59),
                                              rng.randint(0, 59))


def build_games():
    games = []
    category_id = 5001
    sub_id = 8001
    for gid, name, spell, kinds, camps, areas, unit, categories in GAMES:
        game = {"GameId": gid, "GameName": name, "Spelling": spell, "basicType": kinds, "MoneyUnit": unit,
                "Areas": [], "Camps": [], "Categories": []}
        for ai, (area_name, servers) in enumerate(areas, start=1):
            area_id = "%d%02d" % (gid, ai)
            area = {"Id": area_id, "Name": area_name, "Servers": []}
            for si, server_name in enumerate(servers, start=1):
                area["Servers"].append({"Id": "%s%02d" % (area_id, si), "Name": server_name,
                                        "IsSuspent": 1 if server_name in SUSPENDED_SERVERS else 0})
            game["Areas"].append(area)
        for ci, (camp_name, suspended) in enumerate(camps, start=1):
            game["Camps"].append({"Id": "%d%d" % (gid, ci), "Name": camp_name, "IsSuspent": suspended})
        for cate_name, kind, subs in categories:
            cate = {"Id": category_id, "Name": cate_name, "BasicType": kind, "BizOfferTypeId": 100 + kind,
                    "GameId": gid, "IsDiffGameArea": 1, "IsDiffGameServer": 0 if kind in (2, 5) else 1,
                    "IsDiffGameRace": 1 if camps and kind != 5 else 0, "IsSuspent": 0, "IsDeleted": 0,
                    "SubCategories": []}
            category_id += 1
            for sub_name in subs:
                cate["SubCategories"].append({"Id": sub_id, "Name": sub_name, "GameId": gid, "IsSuspent": 0,
                                              "IsDeleted": 0})
                sub_id += 1
            game["Categories"].append(cate)
        games.append(game)
    return games


def make_offer(rng, number, game, area, server, camp, cate, sub, seller):
    kind = cate["BasicType"]
    unit = game["MoneyUnit"] or "个"
    offer = {
        "OfferNo": "YX%08d" % (26010000 + number),
        "GameRealId": game["GameId"], "GameName": game["GameName"],
        "GameAreaRealId": area["Id"], "GameAreaName": area["Name"],
        "GameServerRealId": server["Id"], "GameServerName": server["Name"],
        "GameTypeRealId": str(cate["Id"]), "CateName": cate["Name"], "BizofferBasicType": kind,
        "SellerId": seller[0], "SellerName": seller[1], "SellerGrade": seller[2],
        "SellerCreditGrade": "%d星" % max(1, seller[2] // 2),
        "PublishTime": date_text(rng),
    }
    if camp:
        offer["GameRaceRealId"] = camp["Id"]
        offer["GameRaceName"] = camp["Name"]
    if sub:
        offer["GameSubTypeRealId"] = str(sub["Id"])
        offer["SubCateName"] = sub["Name"]

    hot = rng.random() < 0.12
    if kind == 0:
        item = rng.choice(EQUIPMENT)
        title = "+%d %s %s" % (rng.randint(5, 15), item, rng.choice(EQUIP_NOTES))
        if hot:
            title = "极品 " + title
        price = pretty_price(rng, 5, 3000)
        offer.update(TradingType=rng.choice([1, 1, 2]), Quantity=1, UnitName="件", HasImageIcon=rng.choice([0, 1, 1]))
    elif kind in (1, 11):
        amount = rng.choice([100, 500, 1000, 2000, 5000, 10000])
        lot = pretty_price(rng, 10, 300)
        title = "%d%s %s %s" % (amount, unit, cate["Name"], rng.choice(GOLD_NOTES))
        if hot:
            title = "极品 " + title
        price = lot
        offer.update(TradingType=rng.choice([1, 2, 2]), Quantity=rng.randint(1, 50), UnitName=unit,
                     GameMoneyAmount=amount, ItemPrice=int(round(amount / (lot / 10000.0) * 10000)),
                     HasImageIcon=0)
    elif kind == 2:
        level = rng.choice(["满级", "90级", "70级", "60级", "45级"])
        title = "%s %s %s" % (level, rng.choice(ACCOUNT_CLASSES), rng.choice(ACCOUNT_NOTES))
        if hot:
            title = "极品 " + title
        price = pretty_price(rng, 50, 8000)
        complete = rng.random() < 0.5
        offer.update(TradingType=5, Quantity=1, UnitName="个", HasImageIcon=rng.choice([0, 1]),
                     AccountComplete=10 if complete else 0, AccountIsSafe=rng.choice([0, 1]),
                     HasAccountCheckedIcon=1 if complete else 0)
    elif kind == 5:
        face = rng.choice([10, 30, 50, 100])
        title = "%s %d元点卡 自动发卡" % (game["GameName"], face)
        price = face * 10000 - rng.choice([0, 2000, 5000])
        offer.update(TradingType=1, Quantity=rng.randint(10, 200), UnitName="张", HasImageIcon=0, CardType=2,
                     CardExpressType=1)
    else:  # levelling: a trading mode the app does not handle
        title = "%s 代练 %d级到满级 包售后" % (game["GameName"], rng.choice([30, 50, 60]))
        price = pretty_price(rng, 30, 600)
        offer.update(TradingType=3, Quantity=1, UnitName="单", HasImageIcon=0)

    offer["Title"] = title
    # A few offers ask a price only through the original price.
    if rng.random() < 0.03:
        offer["UnitPrice"] = 0
        offer["UnitOrginalPrice"] = price
    else:
        offer["UnitPrice"] = price
        offer["UnitOrginalPrice"] = price + rng.choice([0, 0, 10000, 50000])

    lightning = 1 if rng.random() < 0.35 else 0
    id_checked = 1 if rng.random() < 0.4 else 0
    delay_assured = 1 if rng.random() < 0.25 else 0
    no_stock_fee = rng.choice([0, 0, 0, 20000, 50000])
    offer.update(
        TradingMethod=rng.choice([1, 2]), ReceiveTime=rng.choice([5, 10, 30, 60]),
        DelayTime=rng.choice(["10分钟", "30分钟", "2小时"]), NoStockAssurFee=no_stock_fee,
        HasNoStockAssurIcon=1 if no_stock_fee else 0, IsLightningSendGoods=lightning,
        HasIdCardCheckIcon=id_checked, HasDelayTimeAssurIcon=delay_assured,
        HasSaleIcon=1 if rng.random() < 0.1 else 0, HasLoveIcon=1 if rng.random() < 0.1 else 0,
        HasHotIcon=1 if hot else 0, IsOffline=0,
        # The signs a search asks for by letter: "!" lightning delivery, "v" identity checked,
        # "~" delay assurance.
        Flag="".join(letter for letter, on in (("!", lightning), ("v", id_checked), ("~", delay_assured)) if on),
    )
    offer.setdefault("AccountComplete", 0)
    offer.setdefault("AccountIsSafe", 0)
    offer.setdefault("HasAccountCheckedIcon", 0)
    offer.setdefault("CardType", 0)
    offer.setdefault("CardExpressType", 0)
    return offer


def build_offers(rng, games):
    offers = []
    # How many offers each game gets: one game busy enough for several pages on its own.
    counts = {106: 64, 107: 30, 115: 30, 103: 26}
    for game in games:
        if not game["Areas"] or not game["Categories"]:
            continue
        for _ in range(counts.get(game["GameId"], 20)):
            area = rng.choice(game["Areas"])
            server = rng.choice(area["Servers"])
            camps = [c for c in game["Camps"] if not c["IsSuspent"]]
            camp = rng.choice(camps) if camps else None
            cate = rng.choice(game["Categories"])
            sub = rng.choice(cate["SubCategories"]) if cate["SubCategories"] and rng.random() < 0.8 else None
            seller = rng.choice(SELLERS)
            offers.append(make_offer(rng, len(offers) + 1, game, area, server, camp, cate, sub, seller))
    # A few equipment offers under another unsupported mode, and a few taken off sale.
    for offer in rng.sample([o for o in offers if o["BizofferBasicType"] == 0], 4):
        offer["TradingType"] = 4
    for offer in rng.sample([o for o in offers if o["TradingType"] in (1, 2, 5)], 8):
        offer["IsOffline"] = 1
    return offers


def build_search_words(games, offers):
    words = []
    seen = set()

    def add(name, syllables, weight):
        if name in seen:
            return
        seen.add(name)
        full, initials = spelling(syllables)
        words.append({"dictname": name, "Spell": full, "Initials": initials, "Weight": weight})

    per_game = {}
    for offer in offers:
        per_game[offer["GameRealId"]] = per_game.get(offer["GameRealId"], 0) + 1
    for game in games:
        if not game["basicType"]:
            continue
        add(game["GameName"], game["Spelling"], 100 + per_game.get(game["GameId"], 0))
        for cate in game["Categories"]:
            spell = CATEGORY_SPELL.get(cate["Name"])
            if spell:
                add(game["GameName"] + cate["Name"], game["Spelling"] + " " + spell, 50 + per_game.get(game["GameId"], 0) // 2)
    for name, spell, weight in [("极品装备", "ji pin zhuang bei", 90), ("满级帐号", "man ji zhang hao", 85),
                                ("游戏币", "you xi bi", 80), ("元宝", "yuan bao", 60), ("点卡", "dian ka", 55),
                                ("秒发", "miao fa", 40), ("代练", "dai lian", 30)]:
        add(name, spell, weight)
    return words


def dump(path, value, one_per_line=False):
    with open(path, "w", encoding="utf-8") as out:
        if one_per_line:
            out.write("[\n")
            out.write(",\n".join(json.dumps(v, ensure_ascii=False, sort_keys=True) for v in value))
            out.write("\n]\n")
        else:
            json.dump(value, out, ensure_ascii=False, indent=1, sort_keys=True)
            out.write("\n")


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    rng = random.Random(SEED)
    games = build_games()
    offers = build_offers(rng, games)
    dump(os.path.join(out_dir, "games.json"), games)
    dump(os.path.join(out_dir, "offers.json"), offers, one_per_line=True)
    dump(os.path.join(out_dir, "searchwords.json"), build_search_words(games, offers), one_per_line=True)
    dump(os.path.join(out_dir, "catalogue.json"), {"GameListVersion": 12})
    print("%d games, %d offers" % (len(games), len(offers)))


if __name__ == "__main__":
    main()
