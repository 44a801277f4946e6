/*
 * Builds the two modal dialogs that complete data read from tournament files and runs each of them
 * through its ask method. TDateAskForm turns a date value, a count of days, into a QDate for its
 * picker and turns the picked year, month and day back into a date value when OK closes it.
 * TAskPlayerForm is reused for each missing player, so ask resets every widget, stores the
 * caller's Messages only while exec runs, and reads the checked radio button afterwards to build a
 * MissingPlayerAnswer. Both dialogs close only through accept, because reject is overridden to do
 * nothing.
 */
#include "ui/dialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/dates.h"
#include "ui/messages.h"
#include "ui/text.h"

namespace selvano::ui {
namespace {

// Window setup shared by both dialogs; being modal, exec blocks input to the other windows until
// the dialog closes.
void setUpCompletionDialog(QDialog* dialog, const char* name) {
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setWindowTitle(QStringLiteral("Uzupełnienie danych"));
    dialog->setModal(true);
    // A title bar without a close box: the dialog ends through its own buttons.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

// The dialog's own layout holds only this frame, with no margins, so the frame fills the dialog;
// the caller lays out its widgets inside the returned frame.
QFrame* innerPanel(QDialog* dialog, const char* name) {
    auto* frame = new QFrame(dialog);
    frame->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    return frame;
}

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* created = new QLabel(text, parent);
    created->setObjectName(QString::fromLatin1(name));
    return created;
}

QRadioButton* radioButton(QWidget* parent, const char* name, const QString& caption) {
    auto* created = new QRadioButton(caption, parent);
    created->setObjectName(QString::fromLatin1(name));
    return created;
}

// Being the default button, it is pressed by Enter anywhere in the dialog.
QPushButton* makeOkButton(QWidget* parent, const char* name) {
    auto* created = new QPushButton(QStringLiteral("OK"), parent);
    created->setObjectName(QString::fromLatin1(name));
    created->setDefault(true);
    return created;
}

// Date values count days from 1899-12-30; the fraction (time of day) is dropped.
const QDate kDayZero(1899, 12, 30);

QDate toQDate(double date) {
    return kDayZero.addDays(static_cast<qint64>(std::floor(date)));
}

// Only the picker's year, month and day go back, so any time part of the initial value is lost.
double fromQDate(const QDate& date) {
    return date_from_ymd(date.year(), date.month(), date.day());
}

// The system's short date form, with all four digits of the year so that no
// century has to be guessed.
QString shortDateFormat() {
    // The contains check comes first because replacing "yy" inside "yyyy" would give eight y's;
    // "dd.MM.yy" becomes "dd.MM.yyyy", and a format that already has yyyy is kept as it is.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

}  // namespace

TDateAskForm::TDateAskForm(QWidget* parent) : QDialog(parent) {
    setUpCompletionDialog(this, "TDateAskForm");
    panel_ = innerPanel(this, "panTourDate");
    auto* question = label(panel_, "Label28", QStringLiteral("Podaj datę rozegrania turnieju:"));
    name_ = label(panel_, "labTourDate", QStringLiteral("Turniej"));
    date_ = new QDateEdit(panel_);
    date_->setObjectName(QStringLiteral("dtTourDate"));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(shortDateFormat());
    // Lets the picker cover years 100 through 9999.
    date_->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    ok_ = makeOkButton(panel_, "DateOK");

    auto* layout = new QVBoxLayout(panel_);
    layout->addWidget(question);
    layout->addWidget(name_);
    layout->addWidget(date_);
    layout->addWidget(ok_, 0, Qt::AlignRight);

    // This is the only way the dialog closes; reject does nothing, so Escape leaves it open.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);  // DateOKClick
}

// The result of exec is not checked: OK is the only way out, so the picker's date at that moment
// is what is returned.
double TDateAskForm::ask(double initial, const QString& tournamentName) {
    date_->setDate(toQDate(initial));
    name_->setText(tournamentName);
    date_->setFocus();
    exec();
    return fromQDate(date_->date());
}

TAskPlayerForm::TAskPlayerForm(QWidget* parent) : QDialog(parent) {
    setUpCompletionDialog(this, "TAskPlayerForm");
    panel_ = innerPanel(this, "panPlayerChoose");
    message_ = label(panel_, "labNoPlayer", QString());
    message_->setWordWrap(true);
    selectPlayer_ =
        radioButton(panel_, "rbSelectPlayer", QStringLiteral("Wskaż właściwego zawodnika"));
    players_ = new QComboBox(panel_);
    players_->setObjectName(QStringLiteral("cbPlayers"));
    players_->setEditable(false);
    addPlayer_ = radioButton(panel_, "rbAddPlayer", QStringLiteral("Dodaj zawodnika do bazy"));
    auto* cityCaption = label(panel_, "Label1", QStringLiteral("Miasto:"));
    city_ = new QLineEdit(panel_);
    city_->setObjectName(QStringLiteral("tbCity"));
    noTour_ = radioButton(panel_, "rbNoTour", QStringLiteral("Nie wczytuj tego turnieju"));
    accept_ = makeOkButton(panel_, "btAccept");

    auto* city = new QHBoxLayout;
    city->addSpacing(20);
    city->addWidget(cityCaption);
    city->addWidget(city_, 1);
    auto* layout = new QVBoxLayout(panel_);
    layout->addWidget(message_);
    layout->addWidget(selectPlayer_);
    layout->addWidget(players_);
    layout->addWidget(addPlayer_);
    layout->addLayout(city);
    layout->addWidget(noTour_);
    layout->addWidget(accept_, 0, Qt::AlignRight);

    // Starts on "select a player" and runs applyChoice so that only the combo box is enabled.
    selectPlayer_->setChecked(true);
    applyChoice();

    // rbSelectPlayerClick serves all three radio buttons.
    for (QRadioButton* choice : {selectPlayer_, addPlayer_, noTour_})
        connect(choice, &QRadioButton::toggled, this, [this] { applyChoice(); });
    // OK goes through acceptChoice, which can refuse and keep the dialog open instead of closing
    // it at once.
    connect(accept_, &QPushButton::clicked, this, [this] { acceptChoice(); });
}

// Every widget is reset here because one dialog serves player after player.
MissingPlayerAnswer TAskPlayerForm::ask(const QString& message, const QStringList& registerLines,
                                        Messages& messages) {
    message_->setText(message);
    players_->clear();
    players_->addItems(registerLines);
    // With no register lines the index is -1, so nothing is selected, and -1 becomes selected_line
    // if "select a player" stays checked.
    players_->setCurrentIndex(registerLines.isEmpty() ? -1 : 0);
    city_->clear();
    selectPlayer_->setChecked(true);
    applyChoice();
    // Cleared so that a town typed for an earlier player cannot reach this answer.
    town_.clear();

    // The pointer is set only around exec: OK can be clicked only while exec runs, and clearing it
    // afterwards keeps the dialog from holding the caller's Messages once ask returns.
    messages_ = &messages;
    exec();
    messages_ = nullptr;

    MissingPlayerAnswer answer;
    // The three radio buttons share one parent and so exclude each other; whatever is neither add
    // nor select is "Nie wczytuj tego turnieju".
    if (addPlayer_->isChecked()) {
        answer.choice = MissingPlayerAnswer::Choice::add_player;
        answer.town = town_;
    } else if (selectPlayer_->isChecked()) {
        answer.choice = MissingPlayerAnswer::Choice::select_player;
        // The combo box index follows the order of registerLines.
        answer.selected_line = players_->currentIndex();
    } else {
        answer.choice = MissingPlayerAnswer::Choice::skip_tournament;
    }
    return answer;
}

// toggled fires both for the button turning off and for the one turning on, so this runs twice per
// switch, which does no harm because it only copies states.
void TAskPlayerForm::applyChoice() {
    players_->setEnabled(selectPlayer_->isChecked());
    city_->setEnabled(addPlayer_->isChecked());
}

// Each refusal returns without accept, which leaves the dialog open for another try.
void TAskPlayerForm::acceptChoice() {
    if (addPlayer_->isChecked()) {
        if (messages_ == nullptr)
            return;  // asked outside ask(): nothing can report the refusal
        if (city_->text().isEmpty()) {
            messages_->error(QStringLiteral("Proszę podać miejscowość"));
            return;
        }
        // On nullopt the dialog stays open; the header says a town the code page cannot hold is
        // reported through messages.
        const auto town = textForLogic(city_->text(), *messages_);
        if (!town)
            return;
        // Kept only for the "add player" choice; ask copies it into the answer once exec returns.
        town_ = *town;
    }
    accept();
}

}  // namespace selvano::ui
