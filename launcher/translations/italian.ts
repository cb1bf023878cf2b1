<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>Dialog</name>
    <message>
        <source>&amp;Install</source>
        <translation>&amp;Installa</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Gioca</translation>
    </message>
    <message>
        <source>&amp;Readme</source>
        <translation>&amp;Readme</translation>
    </message>
    <message>
        <source>&amp;Uninstall</source>
        <translation>Ri&amp;muovi</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>Velora&apos;s Adventure</source>
        <translation>L&apos;avventura di Velora</translation>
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
