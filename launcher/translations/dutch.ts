<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>Dialog</name>
    <message>
        <source>&amp;Install</source>
        <translation>&amp;Installeren</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Spelen</translation>
    </message>
    <message>
        <source>&amp;Readme</source>
        <translation>&amp;Leesmij</translation>
    </message>
    <message>
        <source>&amp;Uninstall</source>
        <translation>&amp;Verwijderen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Stoppen</translation>
    </message>
    <message>
        <source>Velora&apos;s Adventure</source>
        <translation>Velora&apos;s avontuur</translation>
    </message>
</context>
<context>
    <name>autorun_win</name>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not load %0.  Error code: 0x%1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not load Read Me.  Error message: %0.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
