/*
 * Expands a gacha number into what its screen needs: price, currency, pictures, tables and
 * reported names. The steps in of build on each other: the number is brought into range, the flags
 * and the attribute follow from it, and the names are made from those, so their order matters.
 * tabs reads only the finished kind, and each tab carries the number of the kind it opens.
 */
#include "gacha_shop/rules/GachaKind.h"

namespace {

bool isAttributeSingle(int kind)
{
    return kind >= 4 && kind <= 8;
}

bool isAttributeEleven(int kind)
{
    return kind >= 9 && kind <= 13;
}

} // namespace

GachaKind GachaKind::of(int number)
{
    GachaKind k;
    k.kind = number >= FIRST && number <= LAST ? number : 1;
    const int n = k.kind;
    k.eleven = n == 2 || isAttributeEleven(n);
    // Both ranges map to attributes 1 to 5: kind 6 gives 6 - 3 = 3, and its eleven-draw, kind 11,
    // gives 11 - 8 = 3.
    k.attribute = isAttributeSingle(n) ? n - 3 : isAttributeEleven(n) ? n - 8 : 0;
    k.currency = n == 3 ? Currency::Crystal : Currency::Diamond;
    k.price = k.eleven ? 100 : 10;
    const std::string attribute = std::to_string(k.attribute);
    k.background = k.attribute ? "bg_gacha" + attribute + ".png" : "bg_gacha.png";
    k.drawTable = n == 3 ? "spgacha" : k.attribute ? "gacha" + attribute : "gacha";
    // Follows drawTable, so kind 6 gets "gacha3" and "gacha3_featured".
    k.featuredTable = k.drawTable + "_featured";
    k.fanIcon = k.eleven ? "shopitem/shopitem_2.png" : n == 3 ? "icon_crystal.png" : "icon_jewel.png";
    if (n == 1) {
        k.titleText = 24;
        k.drawButton = "btn_gachastart.png";
        k.screenPath = "/gacha/";
        k.eventAction = "gacha";
    } else if (n == 2) {
        k.titleText = 80;
        k.drawButton = "btn_gachastart_eleven.png";
        k.screenPath = "/gachaeleven/";
        k.eventAction = "gacha_eleven";
    } else if (n == 3) {
        k.titleText = 57;
        k.drawButton = "btn_gachastart2.png";
        k.screenPath = "/spgacha/";
        k.eventAction = "spgacha";
    } else if (!k.eleven) {
        // Kinds 1 to 3 are dealt with above, so only the attribute singles, 4 to 8, arrive here
        // and their eleven-draws in the last branch.
        k.titleText = 94;
        k.drawButton = "btn_gachastart_attr.png";
        k.screenPath = "/gacha" + attribute + "/";
        k.eventAction = "gacha" + attribute;
    } else {
        k.titleText = 95;
        k.drawButton = "btn_gachastart_attr_eleven.png";
        k.screenPath = "/gacha" + attribute + "_eleven/";
        k.eventAction = "gacha" + attribute + "_eleven";
    }
    return k;
}

std::vector<GachaKind::Tab> GachaKind::tabs() const
{
    const std::string normal = "btn_gachanomal.png";
    const std::string eleven = "btn_gachaeleven.png";
    const std::string special = "btn_gachasp.png";
    switch (kind) {
    case 1:
        return { { eleven, 0.44f, true, 2 }, { special, 0.74f, true, 3 } };
    case 2:
        return { { normal, 0.44f, true, 1 }, { special, 0.74f, true, 3 } };
    case 3:
        return { { normal, 0.44f, true, 1 }, { eleven, 0.74f, true, 2 } };
    default:
        break;
    }
    // Adding 5 leads to the eleven-draw of the same attribute: from kind 6 to kind 11.
    if (isAttributeSingle(kind))
        return { { normal, 0.74f, true, 1 }, { eleven, 0.44f, true, kind + 5 } };
    // On the attribute eleven-draws the special tab stands over the disabled eleven tab.
    return { { normal, 0.74f, true, 1 }, { eleven, 0.44f, false, 2 }, { special, 0.44f, true, 3 } };
}
