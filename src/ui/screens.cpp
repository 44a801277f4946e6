/*
 * Installs every screen on the main window in a fixed order. Several install functions look up
 * panels that must already be there: the score panel, round acceptance and round cancellation
 * throw std::logic_error when the action panel is missing. The repair panel needs both the action
 * panel and the score panel, so each screen comes after the ones it uses.
 */
#include "ui/screens.h"

#include "ui/action_screen.h"
#include "ui/add_ptt_panel.h"
#include "ui/database_screen.h"
#include "ui/equal_panel.h"
#include "ui/half_setting_panel.h"
#include "ui/hall_display.h"
#include "ui/hand_panel.h"
#include "ui/load_screen.h"
#include "ui/lock_screen.h"
#include "ui/new_round_screen.h"
#include "ui/player_list_files.h"
#include "ui/players_screen.h"
#include "ui/print_dialog.h"
#include "ui/rank_change_panel.h"
#include "ui/repair_panel.h"
#include "ui/round_acceptance.h"
#include "ui/round_cancellation.h"
#include "ui/score_screen.h"
#include "ui/settings_screen.h"
#include "ui/standings_export.h"
#include "ui/tournament_form.h"
#include "ui/tournament_screen.h"

namespace selvano::ui {

// One line per screen: each screen installs itself and enables its menu button.
void installScreens(TTournamentForm& form) {
    (void)form;
    // Comes first because most of the installs below look the action panel up by name.
    ActionPanel::install(form);
    BlokujPanel::install(form);
    SettingPanel::install(form);
    LoadPanel::install(form);
    DatabasePanel::install(form);  // after the load screen it opens
    PlayersPanel::install(form);
    installRankingExport(form);
    RankChangePanel::install(form);
    TournamentPanel::install(form);
    PanelNewRound::install(form);
    HalfSettingPanel::install(form);
    // Must stay before RepairPanel::install, which opens this panel for corrections.
    ScorePanel::install(form);
    installRoundAcceptance(form);
    AddPtTPanel::install(form);
    installRoundCancellation(form);
    EqualPanel::install(form);
    HandPanel::install(form);
    RepairPanel::install(form);
    installPrinting(form);  // after the action panel it adds to
    HallDisplay::install(form);
    installStandingsExport(form);
}

}  // namespace selvano::ui
