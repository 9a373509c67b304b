/*
 * Lets the user type in a measurement and queues it at the instrument as if it had been measured.
 * OnInitDialog builds one row per value from kRows, each with a tick box that decides whether the
 * value counts. DoDataExchange moves ticks, numbers and codes between the controls and m_values;
 * OnInject takes them, builds a record, queues it and shows the advanced values for the next one.
 * Typing, picking a code or stepping a number sets the tick, so the user rarely has to.
 */
#include "app/ui/instrument/CDlgVemoFake.h"

#include "app/instrument/KaTheodolit.h"
#include "app/ui/measure/KaVemoMeasurementText.h"
#include "app/ui/text/KaVemoStrings.h"
#include "uikit/KaDataExchange.h"
#include "vemotools/KaUnitLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Ties a value to the ids of its controls. The ids become object names, and the tick box's id also
// selects the label text.
struct Row {
    KaManualMeasurement::Value value;
    int check;
    int control;
    int spin; // 0: none
};

// The order is that of the rows on screen; storage goes by value, so rows can be moved without
// touching the data exchange.
constexpr Row kRows[] = {
    {KaManualMeasurement::Id, CDlgVemoFake::IdIdCheck, CDlgVemoFake::IdId, 0},
    {KaManualMeasurement::Hz, CDlgVemoFake::IdHzCheck, CDlgVemoFake::IdHz, CDlgVemoFake::IdHzSpin},
    {KaManualMeasurement::V, CDlgVemoFake::IdVCheck, CDlgVemoFake::IdV, CDlgVemoFake::IdVSpin},
    {KaManualMeasurement::Distance, CDlgVemoFake::IdDistanceCheck, CDlgVemoFake::IdDistance,
     CDlgVemoFake::IdDistanceSpin},
    {KaManualMeasurement::Code1, CDlgVemoFake::IdCode1Check, CDlgVemoFake::IdCode1, 0},
    {KaManualMeasurement::Code2, CDlgVemoFake::IdCode2Check, CDlgVemoFake::IdCode2, 0},
    {KaManualMeasurement::ReflectorHeight, CDlgVemoFake::IdReflHeightCheck, CDlgVemoFake::IdReflHeight, 0},
    {KaManualMeasurement::StationHeight, CDlgVemoFake::IdStationHeightCheck, CDlgVemoFake::IdStationHeight, 0},
};

constexpr double kSpinStep = 0.5;

QString VemoFakeText(std::uint32_t control)
{
    return QString::fromStdWString(KaVemoString(DialogTextId(kDlgVemoFake, control)));
}

// A value's label: its text and, for a number with a unit, the unit in brackets.
QString Label(const Row& row)
{
    QString text = VemoFakeText(static_cast<std::uint32_t>(row.check));
    // Values without a number field, and fields whose unit code is 0, keep the bare text.
    if (const KaManualMeasurement::Field* field = KaManualMeasurement::FieldOf(row.value); field && field->unitCode)
        text += u' ' + QString::fromStdWString(GetUnitLabel(field->unitCode, true));
    return text;
}

// One number value with its field's range.
void ExchangeNumber(KaDataExchange& dx, QLineEdit* edit, KaManualMeasurement::Value value, KaManualMeasurement& values)
{
    // Dereferenced unchecked, so only values that have a field may come here; DoDataExchange
    // ensures this by passing only rows with an edit.
    const KaManualMeasurement::Field& field = *KaManualMeasurement::FieldOf(value);
    // The point number is an integer with a member of its own, so it goes through a local int and
    // the integer range check instead of the numbers array.
    if (value == KaManualMeasurement::Id) {
        int number = values.pointNumber;
        DDX_Text(dx, edit, number, field.format, false);
        DDV_MinMaxInt(dx, number, int(field.min), int(field.max));
        values.pointNumber = number;
        return;
    }
    DDX_Text(dx, edit, values.numbers[value], field.format, false);
    // The temporary unit text lives until the call ends, which is long enough for its c_str().
    DDV_MinMaxDouble(dx, values.numbers[value], field.min, field.max,
                     field.unitCode ? GetUnitLabel(field.unitCode, false).c_str() : nullptr);
}

} // namespace

CDlgVemoFake::CDlgVemoFake(QWidget* parent, KaTheodolit* instrument) : ETSLayoutDialog(parent), m_instrument(instrument)
{
    setWindowTitle(VemoFakeText(kCtrlCaption));
}

CDlgVemoFake::~CDlgVemoFake() = default;

// Builds the rows and buttons, and fills the arrays of tick boxes and edits that the handlers
// index by value. The base class runs last, so that an exchange it starts finds the controls in
// place.
bool CDlgVemoFake::OnInitDialog()
{
    auto* grid = new QGridLayout;
    int line = 0;
    for (const Row& row : kRows) {
        auto* check = new QCheckBox(Label(row), this);
        check->setObjectName(QString::number(row.check));
        m_checks[row.value] = check;
        grid->addWidget(check, line, 0);
        // Codes are picked from a list instead of typed. Their m_edits entry gets no edit, which
        // is how DoDataExchange and OnSpin tell them apart.
        if (row.value == KaManualMeasurement::Code1 || row.value == KaManualMeasurement::Code2) {
            auto* combo = new QComboBox(this);
            combo->setObjectName(QString::number(row.control));
            // The list position equals the code, so the exchange by index needs no translation.
            for (std::int32_t code = 0; code < 8; ++code)
                combo->addItem(QString::fromStdWString(KaVemoMeasurementText::CodeName(code)));
            combo->setCurrentIndex(-1);
            // activated comes only from the user's choice, not from setCurrentIndex, so
            // preselecting nothing leaves the tick alone.
            connect(combo, &QComboBox::activated, this,
                    [check, combo] { check->setChecked(combo->currentIndex() >= 0); });
            (row.value == KaManualMeasurement::Code1 ? m_code1 : m_code2) = combo;
            grid->addWidget(combo, line, 1);
        } else {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QString::number(row.control));
            m_edits[row.value] = edit;
            const KaManualMeasurement::Value value = row.value;
            // textEdited likewise fires for typing only; numbers written by the dialog itself do
            // not change the ticks.
            connect(edit, &QLineEdit::textEdited, this, [this, value] { OnEditChanged(value); });
            grid->addWidget(edit, line, 1);
        }
        if (row.spin) {
            auto* spin = new QHBoxLayout;
            const KaManualMeasurement::Value value = row.value;
            // Up comes first; the object names are the spin id with "+" or "-" appended, which
            // keeps the two buttons distinct.
            for (bool up : {true, false}) {
                auto* button = new QToolButton(this);
                button->setObjectName(QString::number(row.spin) + (up ? "+" : "-"));
                button->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
                connect(button, &QToolButton::clicked, this, [this, value, up] { OnSpin(value, up); });
                spin->addWidget(button);
            }
            grid->addLayout(spin, line, 2);
        }
        ++line;
    }
    auto* inject = new QPushButton(VemoFakeText(IdInject), this);
    inject->setObjectName(QString::number(IdInject));
    connect(inject, &QPushButton::clicked, this, [this] { OnInject(); });
    auto* close = new QPushButton(QString::fromStdWString(KaVemoString(kStrClose)), this);
    close->setObjectName("2");
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(inject);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    return ETSLayoutDialog::OnInitDialog();
}

void CDlgVemoFake::DoDataExchange(KaDataExchange& dx)
{
    // A value goes in only when ticked; the fields of the others are neither read nor rewritten.
    for (std::size_t value = 0; value < KaManualMeasurement::ValueCount; ++value) {
        // The exchange works on an int. After it, ticked holds the box's state when taking and the
        // stored state when showing, so the test below is right in both directions.
        int ticked = m_values.ticked[value] ? 1 : 0;
        DDX_Check(dx, m_checks[value], ticked);
        m_values.ticked[value] = ticked != 0;
        if (m_edits[value] && ticked)
            ExchangeNumber(dx, m_edits[value], static_cast<KaManualMeasurement::Value>(value), m_values);
    }
    // The code lists are exchanged whether ticked or not; the ticks are stored separately above.
    DDX_CBIndex(dx, m_code1, m_values.code1);
    DDX_CBIndex(dx, m_code2, m_values.code2);
}

void CDlgVemoFake::OnEditChanged(KaManualMeasurement::Value value)
{
    // Emptying a field unticks its value, so an empty text is not parsed as a number on the next
    // exchange.
    m_checks[value]->setChecked(!m_edits[value]->text().isEmpty());
}

// Steps a number by 0.5 from what the field shows, not from the stored value: "1.5" stepped down
// gives 1.0, an empty field stepped up gives 0.5. The range is tested in ExchangeNumber, not here.
void CDlgVemoFake::OnSpin(KaManualMeasurement::Value value, bool up)
{
    QLineEdit* edit = m_edits[value];
    const KaManualMeasurement::Field* field = KaManualMeasurement::FieldOf(value);
    if (!edit || !field || value == KaManualMeasurement::Id)
        return;
    // An empty field counts from 0; a text that is no number is refused with the field's message.
    double number = 0;
    if (!edit->text().trimmed().isEmpty()) {
        KaDataExchange read(KaDataExchange::Way::Take);
        DDX_Text(read, edit, number, field->format, false);
        if (read.Failed())
            return;
    }
    number += up ? kSpinStep : -kSpinStep;
    KaDataExchange show(KaDataExchange::Way::ToControls);
    DDX_Text(show, edit, number, field->format, false);
    m_values.numbers[value] = number;
    // Set explicitly, because writing the text from code does not trigger OnEditChanged.
    m_checks[value]->setChecked(true);
}

void CDlgVemoFake::OnInject()
{
    // A refused entry ends here with nothing queued. The fields are read before the instrument is
    // tested, so entries are checked even without one.
    if (!UpdateData(true) || !m_instrument)
        return;
    auto* measurement = new KaTheodolitMeasurement;
    measurement->Record() = m_values.BuildRecord();
    measurement->SetTyped(true);
    // The measurement is allocated for the queue and not deleted here.
    m_instrument->QueueMeasurement(measurement);
    // Follows BuildRecord, so the record carries the values the user saw; the advanced ones are
    // then shown for the next measurement.
    m_values.Advance();
    UpdateData(false);
}
