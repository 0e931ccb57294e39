/*
 * Builds the two ranking overlays and handles the player's PVP name and its upload. An overlay
 * appears at once, starts a ranking load and fills in its scores when that ends, reading them from
 * UD because the callback brings only a result code. The player may close an overlay before then,
 * so the callbacks hold it weakly and do nothing once it is gone. Typing in the name box changes
 * the board's label; ending the edit saves the name and then sends the whole entry.
 */
#include "arena/Arena.h"

#include "arena/ArenaColumns.h"
#include "arena/ArenaWidgets.h"
#include "arena/HttpHandler.h"
#include "arena/rules/LineUpRules.h"

#include "CharaMasterColumns.h"
#include "Popup.h"
#include "UD.h"
#include "WXSqlite.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

#include <array>

using engine::Director;
using engine::Label;
using engine::LayerColor;
using engine::Vec2;
using engine::WeakRef;

namespace {

// What the reward panel needs to know about a kind: its two reward tables, its text numbers and
// the UD keys of the top three scores. The pointers are to string literals, so the copy held by a
// late callback stays valid.
struct PanelTexts {
    const char* rank;
    const char* join;
    int format;      // a top score
    int placeholder; // no top score yet
    std::array<const char*, 3> topKeys;
};

// A kind other than 1 or 3 gets the weekly set.
PanelTexts panelTexts(int kind)
{
    if (kind == 1)
        return {"arenadaily_ranking", "arenadaily_join", 41, 40,
                {"RankingTop1RoundDaily", "RankingTop2RoundDaily", "RankingTop3RoundDaily"}};
    if (kind == 3)
        return {"arenavs_ranking", "arenavs_join", 122, 121,
                {"RankingTop1RoundPVP", "RankingTop2RoundPVP", "RankingTop3RoundPVP"}};
    return {"arena_ranking", "arena_join", 41, 40, {"RankingTop1Round", "RankingTop2Round", "RankingTop3Round"}};
}

engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, const Vec2& anchor,
                        const Vec2& position)
{
    Label* label = ArenaWidgets::label(text, size);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

// Builds a UD key from its numbers: "PVPRanking%dChara%dID" with 0 and 2 gives
// "PVPRanking0Chara2ID". Callers whose key has a single number leave b at 0.
std::string key(const char* format, int a, int b = 0)
{
    return TextFormat::format(format, {a, b});
}

} // namespace

void Arena::setRewardLayer()
{
    const engine::Size visible = Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;
    Common* common = Common::getInstance();
    const int kind = common->mArenaMode;
    const PanelTexts texts = panelTexts(kind);

    LayerColor* panel = Popup::addCover(this);
    panel->setLocalZOrder(OVERLAY_Z);
    panel->setName("rewardLayer");
    engine::Sprite* frame = ArenaWidgets::sprite("frame_arena_present.png");
    frame->setPosition(w / 2, h / 2);
    panel->addChild(frame);

    // The three lines start with the placeholder text and are changed in place later. They belong
    // to the panel, so they are held weakly and go when it does.
    std::array<WeakRef<Label>, 3> tops;
    for (int i = 0; i < 3; ++i) {
        Label* top = addLabel(panel, common->getText(texts.placeholder), 13, Vec2(0, 0.5f),
                              Vec2(0.21f * w, 0.756f * h - 46.f * i));
        top->setName("topScore" + std::to_string(i + 1));
        tops[i] = top;
    }
    WeakRef<LayerColor> panelRef(panel);
    loadRanking(kind, [panelRef, tops, texts](Arena*, RankingResult result) {
        // A failed load leaves the placeholders standing.
        if (!panelRef || result == RankingResult::Failed)
            return;
        for (int i = 0; i < 3; ++i) {
            int score = UD::loadInt(texts.topKeys[i]);
            // A score of 0 or less counts as no score yet, and that line keeps its placeholder
            // while the others are filled.
            if (score > 0 && tops[i])
                tops[i]->setString(Common::getInstance()->formatText(texts.format, {score}));
        }
    });

    const float columns[] = {0.386f * w, 0.54f * w, 0.7f * w};
    // Relies on the diamond, crystal and coin columns following one another: c = 0, 1 and 2 read
    // columns 1, 2 and 3. Moving one of them in ArenaColumns would put amounts under the wrong
    // heading.
    auto amounts = [&](const Common::Table& table, int row, float y) {
        for (int c = 0; c < 3; ++c)
            addLabel(panel, common->formatText(39, {Common::cell(table, row, ArenaColumns::RewardDiamond + c)}), 20,
                     Vec2(0, 0.5f), Vec2(columns[c], y));
    };
    Common::Table rank = common->getCSV(texts.rank);
    for (int i = 0; i < static_cast<int>(rank.size()); ++i)
        amounts(rank, i, 0.759f * h - 46.f * i);
    Common::Table join = common->getCSV(texts.join);
    for (int i = 0; i < static_cast<int>(join.size()); ++i) {
        const float y = 0.45f * h - 46.f * i;
        // The threshold is anchored at its right edge, so numbers of different length line up
        // beside the amounts. The rank rows above print no threshold.
        addLabel(panel, Common::cell(join, i, ArenaColumns::RewardLeast), 20, Vec2(1, 0.5f), Vec2(0.194f * w, y));
        amounts(join, i, y);
    }
    addFooter(panel, [panelRef] {
        if (panelRef)
            panelRef->removeFromParent();
    });
}

void Arena::setPVPRankingLayer()
{
    const engine::Size visible = Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;
    Common* common = Common::getInstance();

    LayerColor* panel = Popup::addCover(this);
    panel->setLocalZOrder(OVERLAY_Z);
    panel->setName("pvpRankingLayer");
    engine::Sprite* header = ArenaWidgets::sprite("header.png");
    header->setPosition(0.5f * w, 0.96f * h);
    panel->addChild(header);
    addLabel(header, common->getText(123), 24, Vec2(0, 0.5f),
             Vec2(0.06f * header->getContentSize().width, header->getContentSize().height / 2));

    WeakRef<LayerColor> panelRef(panel);
    // The list is built only after a successful load. Until then, and after a failed one, the
    // panel shows just its header and footer. The sizes are copied in, because the locals are gone
    // when this runs.
    loadRanking(common->mArenaMode, [panelRef, w, h](Arena* arena, RankingResult result) {
        LayerColor* layer = panelRef.get();
        if (!layer || result == RankingResult::Failed)
            return;
        Common* common = Common::getInstance();
        auto* list = engine::ui::ListView::create();
        list->setContentSize(engine::Size(w, 0.71f * h));
        list->setAnchorPoint(Vec2(0.5f, 1));
        list->setPosition(Vec2(0.5f * w, 0.91f * h));
        list->setGravity(engine::ui::ListView::Gravity::CENTER_HORIZONTAL);
        list->setBounceEnabled(true);
        list->setItemsMargin(20);
        layer->addChild(list, 0, "rankingList");

        Common::Table master = common->getCSV("chara_master");
        for (int i = 0; i < 10; ++i) {
            // Ten places are stored under the numbers 0 to 9. Rank 0 marks an empty one, which is
            // skipped and leaves no gap in the list.
            int rank = UD::loadInt(key("PVPRanking%dNowRank", i).c_str());
            if (rank == 0)
                continue;
            auto* row = engine::ui::Layout::create();
            row->setContentSize(engine::Size(w, 91));
            row->setBackGroundImage("list_stageselect.png");
            const engine::Size rs = row->getContentSize();
            int point = UD::loadInt(key("PVPRanking%dNowPoint", i).c_str());
            Label* rankText = addLabel(row, TextFormat::format("%d位 %dpt", {rank, point}), 28, Vec2(0, 0.5f),
                                       Vec2(0.05f * rs.width, 0.66f * rs.height));
            addLabel(row, UD::loadString(key("PVPRanking%dUserName", i).c_str()), 20, Vec2(0, 0.5f),
                     Vec2(rankText->getPosition().x, 0.25f * rs.height));
            for (int j = 1; j <= 4; ++j) {
                int id = UD::loadInt(key("PVPRanking%dChara%dID", i, j).c_str());
                int level = UD::loadInt(key("PVPRanking%dChara%dLevel", i, j).c_str());
                int evolution = UD::loadInt(key("PVPRanking%dChara%dEvolutionCount", i, j).c_str());
                // Members are numbered from 1 in the keys, and an id or level of 0 means an empty
                // slot. Its space in the row stays free, because each box is placed by j and not
                // by how many were drawn.
                if (id == 0 || level == 0)
                    continue;
                const int found = LineUpRules::masterRow(master, id);
                if (found < 0) {
                    // The whole panel goes before the popup comes, so a half-filled list is not
                    // left behind. Nothing may touch layer or list after this, as removal can
                    // destroy them; hence the return straight after the popup.
                    layer->removeFromParent();
                    arena->setRestartConfirmationPopup(id);
                    return;
                }
                // Drawn from the row that was found, whatever its place in the table.
                std::string icon = Common::cell(master, found, ArenaColumns::CharaIcon);
                // The first phase whose last evolution is not below the member's gives the icon.
                // With phases ending at 3 and 6, evolution 3 takes the first phase's icon and 4
                // the second's; evolution 0 keeps the plain one.
                if (evolution >= 1) {
                    if (common->cellInt(master, found, CharaMaster::Phase1LastEvolution) >= evolution)
                        icon = Common::cell(master, found, CharaMaster::Phase1IconId);
                    else if (common->cellInt(master, found, CharaMaster::Phase2LastEvolution) >= evolution)
                        icon = Common::cell(master, found, CharaMaster::Phase2IconId);
                }
                std::string attribute = Common::cell(master, found, ArenaColumns::CharaAttribute);
                engine::Sprite* box = ArenaWidgets::sprite(
                    "box/box_rare_" + Common::cell(master, found, ArenaColumns::CharaRarity) + ".png");
                box->setScale(0.5f);
                // s is the width as drawn, and the boxes run from right to left. In a row 640 wide
                // with s = 50 the right edge is at 611.2, so member 1 is centred at 586.2 and
                // member 2 at 536.2.
                const float s = box->getContentSize().width * box->getScale();
                box->setPosition(0.955f * rs.width - (j - 1) * s - s / 2, rs.height / 2);
                row->addChild(box, 0, "member" + std::to_string(j));
                // The unscaled size, since children are placed in the box's own units and shrink
                // with it.
                const engine::Size bs = box->getContentSize();
                engine::Sprite* face = ArenaWidgets::sprite("chara/" + icon + ".png");
                face->setPosition(bs.width / 2, bs.height / 2);
                box->addChild(face, 0, "icon");
                if (common->stoi(attribute) != 0) {
                    engine::Sprite* mark = ArenaWidgets::sprite("box/box_zokusei_" + attribute + ".png");
                    mark->setPosition(bs.width / 2, bs.height / 2);
                    box->addChild(mark, 1, "attribute");
                }
                // The box draws its children at half size, so a font of 18 / 0.5 = 36 appears as
                // 18.
                Label* levelText = addLabel(box, common->formatText(34, {level}), 18 / box->getScale(),
                                            Vec2(0.5f, 0.5f), Vec2(bs.width / 2, 4));
                levelText->setName("level");
                // Above the attribute frame, which covers the whole box.
                levelText->setLocalZOrder(2);
            }
            list->pushBackCustomItem(row);
        }
    });
    addFooter(panel, [panelRef] {
        if (panelRef)
            panelRef->removeFromParent();
    });
}

void Arena::uploadPVPEntry()
{
    Common* common = Common::getInstance();
    auto record = common->getCurrentPVPRecord();
    HttpHandler::Team team;
    // The party is sent in deck order, and characters with deck number 0 are not part of it. The
    // evolution is looked up by the row's own id, not by chara_id, which only says which character
    // it is.
    for (auto& row : WXSqlite::getInstance()->selectData("id, chara_id, level", "user_character",
                                                         "deck_number > 0 ORDER BY deck_number ASC"))
        team.push_back({{"charaID", row["chara_id"]},
                        {"charaLevel", row["level"]},
                        {"charaEvolutionCount", common->getCharaEvolution(row["id"])["count"]}});
    std::string name = UD::loadString("UserName");
    HttpHandler::sendSpBattleDataPVP(record["point"], name.empty() ? common->getText(124) : name, team, record["win"],
                                     record["lose"], 1, 10);
}

// Nothing happens when editing begins or on return: the label follows each change, and saving
// waits for the end of the edit.
void Arena::editBoxEditingDidBegin(engine::ui::EditBox*) {}

void Arena::editBoxReturn(engine::ui::EditBox*) {}

void Arena::editBoxTextChanged(engine::ui::EditBox*, const std::string& text)
{
    // Found by name on each change, because setBattleButtons can rebuild the layer and only its
    // PVP form has the board. If a step is missing, the change is ignored.
    auto* layer = getChildByName("battleButtonsLayer");
    auto* stats = layer ? layer->getChildByName("statsBG") : nullptr;
    if (auto* name = stats ? dynamic_cast<Label*>(stats->getChildByName("userNameText")) : nullptr)
        name->setString(Common::cleanName(text, MAX_NAME_BYTES));
}

// A cleared box, or none at all, stores an empty name; the upload and the next board then show
// text 124 in its place.
void Arena::editBoxEditingDidEnd(engine::ui::EditBox* box)
{
    // Stored as shown and sent: no control bytes, at most MAX_NAME_BYTES.
    UD::saveString("UserName", Common::cleanName(box ? box->getText() : "", MAX_NAME_BYTES));
    uploadPVPEntry();
}
