#include "vemotools/ui/CDlgCoordUpdate.h"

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

enum Column { ColId, ColName, ColOld, ColNew, ColDifference, ColChoice, ColumnCount };

QString Coordinates(const KaPoint* p)
{
    return p ? QString::fromStdWString(StringPrintfC(L"%.3f  %.3f  %.3f", p->x, p->y, p->z)) : QString();
}

const char* const kChoices[] = {"alten Wert behalten", "neuen Wert übernehmen", "Mittelwert bilden"};

} // namespace

CDlgCoordUpdate::CDlgCoordUpdate(QWidget* parent, KaCooListUpdateHelper& helper)
    : ETSLayoutDialog(parent), m_decisions(helper)
{
    setWindowTitle(QString::fromUtf8("Koordinaten abgleichen"));
}

CDlgCoordUpdate::~CDlgCoordUpdate() = default;

bool CDlgCoordUpdate::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("Die folgenden Punkte sind schon mit anderen Koordinaten "
                                                   "vorhanden. Wählen Sie, welche Werte gelten sollen."),
                                 this));
    m_table = new QTableWidget(int(m_decisions.Count()), ColumnCount, this);
    m_table->setHorizontalHeaderLabels({QString::fromUtf8("Nr."), QString::fromUtf8("Name"),
                                        QString::fromUtf8("Alt X Y Z [m]"), QString::fromUtf8("Neu X Y Z [m]"),
                                        QString::fromUtf8("Abstand [mm]"), QString::fromUtf8("Übernahme")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (std::size_t i = 0; i < m_decisions.Count(); ++i) {
        const int row = int(i);
        const KaPoint* received = m_decisions.Received(i);
        const double difference = std::sqrt(received->dx * received->dx + received->dy * received->dy +
                                            received->dz * received->dz) * 1000;
        m_table->setItem(row, ColId, new QTableWidgetItem(QString::number(received->GetId())));
        m_table->setItem(row, ColName, new QTableWidgetItem(QString::fromStdWString(received->GetName())));
        m_table->setItem(row, ColOld, new QTableWidgetItem(Coordinates(m_decisions.Stored(i))));
        m_table->setItem(row, ColNew, new QTableWidgetItem(Coordinates(received)));
        m_table->setItem(row, ColDifference, new QTableWidgetItem(QString::fromStdWString(StringPrintfC(L"%.1f", difference))));
        auto* choice = new QComboBox(m_table);
        for (const char* text : kChoices)
            choice->addItem(QString::fromUtf8(text));
        choice->setCurrentIndex(m_decisions.Get(i));
        connect(choice, &QComboBox::currentIndexChanged, this, [this, i](int index) {
            m_decisions.Set(i, static_cast<KaCoordUpdateDecisions::Choice>(index));
        });
        m_table->setCellWidget(row, ColChoice, choice);
    }
    m_table->resizeColumnsToContents();
    layout->addWidget(m_table, 1);

    auto* all = new QHBoxLayout;
    all->addWidget(new QLabel(QString::fromUtf8("Für alle:"), this));
    const KaCoordUpdateDecisions::Choice choices[] = {KaCoordUpdateDecisions::KeepOld, KaCoordUpdateDecisions::TakeNew,
                                                      KaCoordUpdateDecisions::TakeMean};
    for (const auto choice : choices) {
        auto* button = new QPushButton(QString::fromUtf8(kChoices[choice]), this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, choice] { SetAll(choice); });
        all->addWidget(button);
    }
    all->addStretch(1);
    layout->addLayout(all);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("Abbrechen"));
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
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(choice);
        }
    }
}

void CDlgCoordUpdate::OnOK()
{
    m_decisions.Apply();
    done(IdOk);
}

int DoDlgCoordUpdateKaVemo(QWidget* parent, KaCooListUpdateHelper* helper)
{
    if (!helper)
        return ETSLayoutDialog::IdCancel;
    CDlgCoordUpdate dialog(parent, *helper);
    return dialog.DoModal();
}
