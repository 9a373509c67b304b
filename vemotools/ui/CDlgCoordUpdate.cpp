/*
 * Shows the conflicts of a coordinate merge as a table and collects one choice per conflict in
 * m_decisions, which works on the caller's helper. A row's drop-down writes each change straight
 * into m_decisions, while SetAll sets the decisions first and then brings the drop-downs in line.
 * The choices are applied in OnOK and nowhere else, so Cancel drops them. A row number is also the
 * index of its conflict, so the table must keep the order in which OnInitDialog filled it.
 */
#include "vemotools/ui/CDlgCoordUpdate.h"
#include "vemotools/ui/KaVemoToolsTexts.h"

#include "core/points/KaPoint.h"
#include "core/util/KaNumberText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The header labels in OnInitDialog follow this order, and ColumnCount must stay last because it
// gives the number of columns.
enum Column { ColId, ColName, ColOld, ColNew, ColDifference, ColChoice, ColumnCount };

// A null point gives an empty text, not zeros that would look like a real position.
QString Coordinates(const KaPoint* p)
{
    return p ? QString::fromStdWString(StringPrintfShown(L"%.3f  %.3f  %.3f", p->x, p->y, p->z)) : QString();
}

// The texts of the choices, by KaCoordUpdateDecisions::Choice.
QString ChoiceText(int choice)
{
    // Indexed by the choice's value with no range check, so the order must match the enum and a
    // new choice needs its text here.
    static constexpr KaVemoToolsTextId Texts[] = {kVtCoordUpdateKeepOld, kVtCoordUpdateTakeNew, kVtCoordUpdateMean};
    return QString::fromStdWString(KaVemoToolsTexts::Get(Texts[choice]));
}

QString CoordUpdateText(KaVemoToolsTextId id)
{
    return QString::fromStdWString(KaVemoToolsTexts::Get(id));
}

} // namespace

CDlgCoordUpdate::CDlgCoordUpdate(QWidget* parent, KaCooListUpdateHelper& helper)
    : ETSLayoutDialog(parent), m_decisions(helper)
{
    setWindowTitle(CoordUpdateText(kVtCoordUpdateCaption));
}

CDlgCoordUpdate::~CDlgCoordUpdate() = default;

bool CDlgCoordUpdate::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(CoordUpdateText(kVtCoordUpdateText), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_table = new QTableWidget(int(m_decisions.Count()), ColumnCount, this);
    m_table->setHorizontalHeaderLabels({CoordUpdateText(kVtColumnNumber), QString::fromUtf8("Name"),
                                        CoordUpdateText(kVtCoordUpdateOld), CoordUpdateText(kVtCoordUpdateNew),
                                        CoordUpdateText(kVtCoordUpdateDistance), CoordUpdateText(kVtCoordUpdateChoice)});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (std::size_t i = 0; i < m_decisions.Count(); ++i) {
        const int row = int(i);
        const KaPoint* received = m_decisions.Received(i);
        // The length of the received point's dx, dy, dz, times 1000 for display: 0.003, 0.004 and
        // 0 give 0.005, shown as 5.0.
        const double difference = std::sqrt(received->dx * received->dx + received->dy * received->dy +
                                            received->dz * received->dz) * 1000;
        m_table->setItem(row, ColId, new QTableWidgetItem(QString::number(received->GetId())));
        m_table->setItem(row, ColName, new QTableWidgetItem(QString::fromStdWString(received->GetName())));
        m_table->setItem(row, ColOld, new QTableWidgetItem(Coordinates(m_decisions.Stored(i))));
        m_table->setItem(row, ColNew, new QTableWidgetItem(Coordinates(received)));
        m_table->setItem(row, ColDifference, new QTableWidgetItem(QString::fromStdWString(StringPrintfShown(L"%.1f", difference))));
        auto* choice = new QComboBox(m_table);
        // Adding the texts in enum order makes a choice's value its index in the drop-down, on
        // which setCurrentIndex and the cast in the handler below rely.
        for (int c = KaCoordUpdateDecisions::KeepOld; c <= KaCoordUpdateDecisions::TakeMean; ++c)
            choice->addItem(ChoiceText(c));
        choice->setCurrentIndex(m_decisions.Get(i));
        // Connected only after filling, because the first addItem already moves the index to 0; an
        // earlier handler would store that as the row's choice before Get is read.
        connect(choice, &QComboBox::currentIndexChanged, this, [this, i](int index) {
            m_decisions.Set(i, static_cast<KaCoordUpdateDecisions::Choice>(index));
        });
        m_table->setCellWidget(row, ColChoice, choice);
    }
    m_table->resizeColumnsToContents();
    layout->addWidget(m_table, 1);

    auto* all = new QHBoxLayout;
    all->addWidget(new QLabel(CoordUpdateText(kVtCoordUpdateForAll), this));
    const KaCoordUpdateDecisions::Choice choices[] = {KaCoordUpdateDecisions::KeepOld, KaCoordUpdateDecisions::TakeNew,
                                                      KaCoordUpdateDecisions::TakeMean};
    for (const auto choice : choices) {
        auto* button = new QPushButton(ChoiceText(choice), this);
        // Keeps the Enter key from pressing a button that overwrites the choices of all rows.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, choice] { SetAll(choice); });
        all->addWidget(button);
    }
    all->addStretch(1);
    layout->addLayout(all);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    layout->addWidget(buttons);
    resize(760, 320);
    return true;
}

void CDlgCoordUpdate::SetAll(KaCoordUpdateDecisions::Choice choice)
{
    m_decisions.SetAll(choice);
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (auto* combo = qobject_cast<QComboBox*>(m_table->cellWidget(row, ColChoice))) {
            // The decisions are already set, so the combo only has to show the choice and its
            // handler need not store it again.
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(choice);
        }
    }
}

void CDlgCoordUpdate::OnOK()
{
    // Applied before the dialog closes, so the caller that gets IdOk finds the decisions carried
    // out.
    m_decisions.Apply();
    done(IdOk);
}

int DoDlgCoordUpdateKaVemo(QWidget* parent, KaCooListUpdateHelper* helper)
{
    // Without a helper there is nothing to decide, and the caller gets the same answer as after
    // Cancel.
    if (!helper)
        return ETSLayoutDialog::IdCancel;
    CDlgCoordUpdate dialog(parent, *helper);
    return dialog.DoModal();
}
