#include "drivers/common/CDlgPropertyValue.h"
#include "drivers/common/DriverStrings.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>
#include <functional>

namespace {

// Lets the dialog refuse a move of the tree's current node, and keeps the selection on the current node.
class GuardedSelection : public QItemSelectionModel {
public:
    using Guard = std::function<bool(const QModelIndex& next)>;

    GuardedSelection(QAbstractItemModel* model, QObject* parent, Guard guard)
        : QItemSelectionModel(model, parent), m_guard(std::move(guard))
    {
    }

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override
    {
        if (index != currentIndex() && !m_guard(index))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

    using QItemSelectionModel::select;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override
    {
        if (!selection.isEmpty() && currentIndex().isValid() && !selection.contains(currentIndex()))
            return;
        QItemSelectionModel::select(selection, command);
    }

private:
    Guard m_guard;
};

class LineEditor : public CDlgPropertyValueEditor {
public:
    explicit LineEditor(QLineEdit* edit) : m_edit(edit) {}
    ~LineEditor() override { delete m_edit; }

    std::wstring Text() const override { return m_edit->text().toStdWString(); }
    void SetText(const std::wstring& text) override { m_edit->setText(QString::fromStdWString(text)); }
    void Focus() override
    {
        m_edit->setFocus(Qt::OtherFocusReason);
        m_edit->selectAll();
    }

private:
    QLineEdit* m_edit;
};

constexpr int kEditorHeight = 20;

} // namespace

CDlgPropertyValue::CDlgPropertyValue(CDriverSettings& settings, PropertyDialogTemplate dialogTemplate, QWidget* parent)
    : QDialog(parent), m_model(settings, std::move(dialogTemplate), *this)
{
    const PropertyDialogLayout& layout = m_model.Template().layout;
    setFixedSize(ToPixels(layout.dialog).size());

    auto* propertyLabel = new QLabel(QString::fromStdWString(DriverString(kDlgTextProperty)), this);
    propertyLabel->setGeometry(ToPixels(layout.propertyLabel));
    m_valueLabel = new QLabel(QString::fromStdWString(DriverString(kDlgTextValue)), this);
    m_valueLabel->setGeometry(ToPixels(layout.valueLabel));

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QString::fromUtf8("tree"));
    m_tree->setGeometry(ToPixels(layout.tree));
    m_tree->setHeaderHidden(true);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setDragEnabled(false);
    m_tree->setRootIsDecorated(true);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QItemSelectionModel* plain = m_tree->selectionModel();
    m_tree->setSelectionModel(new GuardedSelection(m_tree->model(), m_tree,
                                                   [this](const QModelIndex& next) { return OnSelChangingTree(next); }));
    delete plain;

    auto* reset = new QPushButton(QString::fromStdWString(DriverString(kDlgTextReset)), this);
    reset->setGeometry(ToPixels(layout.reset));
    reset->setAutoDefault(false);
    auto* cancel = new QPushButton(QString::fromStdWString(DriverString(kDlgTextCancel)), this);
    cancel->setGeometry(ToPixels(layout.cancel));
    cancel->setAutoDefault(false);
    m_ok = new QPushButton(QString::fromStdWString(DriverString(kDlgTextOk)), this);
    m_ok->setGeometry(ToPixels(layout.ok));
    m_ok->setDefault(true);
    connect(reset, &QPushButton::clicked, this, [this] { OnReset(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { accept(); });

    m_model.BuildItems();
    FillTree(m_model.Groups(), nullptr);
    setWindowTitle(QString::fromStdWString(m_model.Title()));
}

// The model goes first, and with it any open editor.
CDlgPropertyValue::~CDlgPropertyValue() = default;

QRect CDlgPropertyValue::ToPixels(const DialogRect& rect) const
{
    const QFontMetrics metrics(font());
    const double unitX = metrics.horizontalAdvance(QString::fromUtf8("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0 / 4;
    const double unitY = metrics.height() / 8.0;
    return QRect(int(std::lround(rect.left * unitX)), int(std::lround(rect.top * unitY)),
                 int(std::lround(rect.width * unitX)), int(std::lround(rect.height * unitY)));
}

void CDlgPropertyValue::FillTree(const CDlgPropertyValueItem::Children& items, QTreeWidgetItem* parent)
{
    m_filling = true;
    for (const auto& item : items) {
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        node->setText(0, QString::fromStdWString(item->Label()));
        node->setData(0, Qt::UserRole, int(m_nodeItems.size()));
        m_nodeItems.push_back(item.get());
        if (const auto* children = item->GetChildren())
            FillTree(*children, node);
    }
    if (!parent) {
        m_tree->expandAll();
        m_filling = false;
    }
}

bool CDlgPropertyValue::OnSelChangingTree(const QModelIndex& next)
{
    if (m_filling || !next.isValid())
        return true;
    bool ok = false;
    const int node = next.data(Qt::UserRole).toInt(&ok);
    if (!ok || node < 0 || std::size_t(node) >= m_nodeItems.size())
        return true;
    return m_model.OnSelChangingTree(m_nodeItems[std::size_t(node)]);
}

void CDlgPropertyValue::OnReset()
{
    m_filling = true;
    m_tree->clear();
    m_nodeItems.clear();
    m_model.OnReset();
    FillTree(m_model.Groups(), nullptr);
}

void CDlgPropertyValue::accept()
{
    if (m_model.OnOK())
        QDialog::accept();
}

std::unique_ptr<CDlgPropertyValueEditor> CDlgPropertyValue::CreateEditor(std::size_t maxLength)
{
    const QRect value = m_valueLabel->geometry();
    const QRect tree = m_tree->geometry();
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromUtf8("editor"));
    edit->setGeometry(value.left(), tree.top(), m_ok->geometry().right() - value.left() + 1, kEditorHeight);
    if (maxLength)
        edit->setMaxLength(int(maxLength));
    edit->show();
    return std::make_unique<LineEditor>(edit);
}
