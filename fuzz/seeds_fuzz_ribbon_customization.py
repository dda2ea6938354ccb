#!/usr/bin/env python3
"""Writes seed texts for fuzz_ribbon_customization into the folder given:
customisations like those of the ribbon tests, keyed for the target's ribbon
(categories 1 to 3, groups 1 to 6, commands 100 to 111)."""
import os
import sys

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)


def custom(category="", panel="", stamp=0):
    return ("<DAVI_RIBBON_CUSTOMIZATION><HEADER><VERSION>1</VERSION><VERSION_STAMP>%d</VERSION_STAMP></HEADER>"
            "<DATA_CATEGORY>%s</DATA_CATEGORY><DATA_PANEL>%s</DATA_PANEL></DAVI_RIBBON_CUSTOMIZATION>"
            % (stamp, category, panel))


def key(panel, category):
    return (panel << 16) | category


SEEDS = {
    "empty.txt": custom(),
    "hidden_ordered_named.txt": custom(
        "<HIDDEN><ITEM>2</ITEM></HIDDEN><INDEX><ITEM><KEY_MAP>2</KEY_MAP><VALUE>0</VALUE></ITEM>"
        "<ITEM><KEY_MAP>1</KEY_MAP><VALUE>1</VALUE></ITEM></INDEX>"
        "<NAMES><ITEM><KEY_MAP>1</KEY_MAP><VALUE>Start</VALUE></ITEM></NAMES>",
        "<HIDDEN><ITEM>%d</ITEM></HIDDEN><INDEX><ITEM><KEY_MAP>%d</KEY_MAP><VALUE>0</VALUE></ITEM>"
        "<ITEM><KEY_MAP>%d</KEY_MAP><VALUE>1</VALUE></ITEM><ITEM><KEY_MAP>%d</KEY_MAP><VALUE>9999</VALUE></ITEM>"
        "</INDEX><NAMES><ITEM><KEY_MAP>%d</KEY_MAP><VALUE>Panes &amp; more</VALUE></ITEM></NAMES>"
        % (key(2, 1), key(3, 1), key(1, 1), key(2, 1), key(1, 1))),
    "user_tab_and_group.txt": custom(
        "<CUSTOM><CATEGORY><CONTEXT>0</CONTEXT><KEY>12</KEY><TEXT>My tab</TEXT><PANELS><PANEL><ID>4001</ID>"
        "<KEY>20</KEY><TEXT>Mine</TEXT><INDEX>0</INDEX><ELEMENTS><ELEMENT><ID>100</ID><TEXT>First</TEXT>"
        "<IMAGE>3</IMAGE></ELEMENT><ELEMENT><ID>107</ID><TEXT>Eighth</TEXT></ELEMENT></ELEMENTS></PANEL>"
        "</PANELS></CATEGORY></CUSTOM>",
        "<CUSTOM><ITEM><KEY_MAP>%d</KEY_MAP><PANEL><ID>4005</ID><KEY>21</KEY><TEXT>Quick</TEXT><INDEX>3</INDEX>"
        "<ELEMENTS><ELEMENT><ID>102</ID><TEXT>Third</TEXT></ELEMENT></ELEMENTS></PANEL></ITEM>"
        "<ITEM><KEY_MAP>%d</KEY_MAP><PANEL><ID>4006</ID><KEY>22</KEY><ORIGINAL>%d</ORIGINAL><INDEX>1</INDEX>"
        "</PANEL></ITEM></CUSTOM>" % (key(21, 1), key(22, 2), key(1, 1)), stamp=42),
    "context_user_tab.txt": custom(
        "<CUSTOM><CATEGORY><CONTEXT>7</CONTEXT><KEY>13</KEY><TEXT>Extra</TEXT><PANELS/></CATEGORY></CUSTOM>"),
}
for name, text in SEEDS.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(text.encode("utf-8"))
