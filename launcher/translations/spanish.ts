<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>Dialog</name>
    <message>
        <source>&amp;Install</source>
        <translation>&amp;Instalar</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Jugar</translation>
    </message>
    <message>
        <source>&amp;Readme</source>
        <translation>&amp;Readme (Léame)</translation>
    </message>
    <message>
        <source>&amp;Uninstall</source>
        <translation>&amp;Desinstalar</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Velora&apos;s Adventure</source>
        <translation>La aventura de Velora</translation>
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
