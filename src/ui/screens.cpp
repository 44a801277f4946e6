#include "ui/screens.h"

#include "ui/players_screen.h"
#include "ui/tournament_form.h"

namespace selvano::ui {

// One line per screen: each screen installs itself and enables its menu button.
void installScreens(TTournamentForm& form) {
    (void)form;
    PlayersPanel::install(form);
}

}  // namespace selvano::ui
