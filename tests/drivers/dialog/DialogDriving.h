#pragma once
// Drives the settings dialog as a user would: finds its nodes, editor and buttons, clicks and types.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "tests/support/ModalDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kasotest {

inline QTreeWidget* Tree(QDialog& dialog)
{
    return dialog.findChild<QTreeWidget*>(QString::fromUtf8("tree"));
}

// Every node's label in tree order, indented by two blanks a level; open tells whether every node with
// children is expanded.
inline std::vector<QString> TreeLabels(QDialog& dialog, bool* open = nullptr)
{
    std::vector<QString> labels;
    bool allOpen = true;
    const std::function<void(QTreeWidgetItem*, const QString&)> walk = [&](QTreeWidgetItem* node, const QString& indent) {
        labels.push_back(indent + node->text(0));
        allOpen = allOpen && (node->childCount() == 0 || node->isExpanded());
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), indent + "  ");
    };
    for (int i = 0; i < Tree(dialog)->topLevelItemCount(); ++i)
        walk(Tree(dialog)->topLevelItem(i), "");
    if (open)
        *open = allOpen;
    return labels;
}

// The one node with this label, or null.
inline QTreeWidgetItem* Node(QDialog& dialog, const QString& label)
{
    const auto found = Tree(dialog)->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
    return found.size() == 1 ? found.front() : nullptr;
}

inline QLineEdit* Editor(QDialog& dialog)
{
    return dialog.findChild<QLineEdit*>(QString::fromUtf8("editor"));
}

inline QPushButton* Button(QDialog& dialog, const QString& text)
{
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Clicks the node of this label with the mouse; false when there is none.
inline bool ClickNode(QDialog& dialog, const QString& label)
{
    QTreeWidgetItem* node = Node(dialog, label);
    if (!node)
        return false;
    QTreeWidget* tree = Tree(dialog);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    return true;
}

// Clicks the node, then replaces the editor's text by typing.
inline bool EditNode(QDialog& dialog, const QString& label, const QString& text)
{
    if (!ClickNode(dialog, label) || !Editor(dialog))
        return false;
    QLineEdit* editor = Editor(dialog);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    return editor->text() == text;
}

inline void Press(QDialog& dialog, const QString& button)
{
    QPushButton* found = Button(dialog, button);
    ASSERT_NE(found, nullptr) << button.toStdString();
    found->click();
}

} // namespace kasotest
