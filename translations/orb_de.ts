<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>UMASetup</name>
    <message>
        <source>usage: UMASetup
Looks for the programs ORB opens attached files with, lets you check and change them
and the folder for temporary files, and stores them in ORB&apos;s settings. ORB starts it on
its first run.
</source>
        <translation>Aufruf: UMASetup
Sucht die Programme, mit denen ORB angehängte Dateien öffnet, lässt Sie sie und den
Ordner für temporäre Dateien prüfen und ändern und speichert sie in den Einstellungen
von ORB. ORB startet es bei seinem ersten Start.
</translation>
    </message>
    <message>
        <source>Exit status: 0, 2 for arguments. See UMASetup(1).
</source>
        <translation>Rückgabewert: 0, 2 bei Argumenten. Siehe UMASetup(1).
</translation>
    </message>
    <message>
        <source>usage: UMASetup
</source>
        <translation>Aufruf: UMASetup
</translation>
    </message>
</context>
<context>
    <name>command line</name>
    <message>
        <source>%1 not set</source>
        <translation>%1 nicht gesetzt</translation>
    </message>
    <message>
        <source>cannot open the display (%1, %2)</source>
        <translation>die Anzeige kann nicht geöffnet werden (%1, %2)</translation>
    </message>
    <message>
        <source>Copyright (C) %1
License GPL-3.0-or-later: GNU GPL version 3 or later &lt;https://www.gnu.org/licenses/gpl-3.0.html&gt;.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
</source>
        <translation>Copyright (C) %1
Lizenz GPL-3.0-or-later: GNU GPL Version 3 oder neuer &lt;https://www.gnu.org/licenses/gpl-3.0.html&gt;.
Dies ist freie Software: Sie dürfen sie verändern und weitergeben.
Es gibt KEINE GARANTIE, soweit gesetzlich zulässig.
</translation>
    </message>
    <message>
        <source>  --help     show this text
  --version  show the program&apos;s version
</source>
        <translation>  --help     zeigt diesen Text
  --version  zeigt die Version des Programms
</translation>
    </message>
</context>
<context>
    <name>files</name>
    <message>
        <source>Not a regular file</source>
        <translation>Keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>user %1</source>
        <translation>Benutzer %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a full path from /</source>
        <translation>„%1“ ist kein vollständiger Pfad ab /</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a control character</source>
        <translation>„%1“ enthält ein Steuerzeichen</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1 is not executable</source>
        <translation>%1 ist nicht ausführbar</translation>
    </message>
    <message>
        <source>%1 belongs to %2, who can change it</source>
        <translation>%1 gehört %2, der sie ändern kann</translation>
    </message>
    <message>
        <source>%1 can be changed by the members of its group</source>
        <translation>%1 kann von den Mitgliedern ihrer Gruppe geändert werden</translation>
    </message>
    <message>
        <source>%1 can be changed by every user</source>
        <translation>%1 kann von jedem Benutzer geändert werden</translation>
    </message>
    <message>
        <source>%1 is a shared folder that every user can add to</source>
        <translation>%1 ist ein gemeinsamer Ordner, in den jeder Benutzer etwas ablegen kann</translation>
    </message>
</context>
<context>
    <name>hdbpack</name>
    <message>
        <source>usage: hdbpack MANIFEST.json OUT.hdb
</source>
        <translation>Aufruf: hdbpack MANIFEST.json OUT.hdb
</translation>
    </message>
    <message>
        <source>usage: hdbpack MANIFEST.json OUT.hdb
Builds an ORB topic database from a JSON manifest and the topic, note and attached
files it names (paths relative to the manifest&apos;s folder). Texts are UTF-8 and are stored
in code page 1252; a character that code page cannot hold is refused.
</source>
        <translation>Aufruf: hdbpack MANIFEST.json OUT.hdb
Erstellt eine ORB-Themendatenbank aus einem JSON-Manifest und den Themen-, Notiz- und
angehängten Dateien, die es nennt (Pfade relativ zum Ordner des Manifests). Texte sind
UTF-8 und werden in Codepage 1252 gespeichert; ein Zeichen, das diese Codepage nicht
fassen kann, wird abgewiesen.
</translation>
    </message>
    <message>
        <source>Exit status: 0 written, 1 wrong arguments, a faulty manifest or a file that cannot be
read or written. See hdbpack(1).
</source>
        <translation>Rückgabewert: 0 geschrieben, 1 falsche Argumente, ein fehlerhaftes Manifest oder eine Datei,
die nicht gelesen oder geschrieben werden kann. Siehe hdbpack(1).
</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>ein Objekt</translation>
    </message>
    <message>
        <source>an array</source>
        <translation>ein Array</translation>
    </message>
    <message>
        <source>a string</source>
        <translation>eine Zeichenkette</translation>
    </message>
    <message>
        <source>a boolean</source>
        <translation>ein Wahrheitswert</translation>
    </message>
    <message>
        <source>an integer</source>
        <translation>eine ganze Zahl</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>eine Zahl</translation>
    </message>
    <message>
        <source>something else</source>
        <translation>etwas anderes</translation>
    </message>
    <message>
        <source>expected %1, found %2</source>
        <translation>%1 erwartet, %2 gefunden</translation>
    </message>
    <message>
        <source>line %1, byte %2</source>
        <translation>Zeile %1, Byte %2</translation>
    </message>
    <message>
        <source>%1: %2 does not begin a well-formed UTF-8 character (texts are UTF-8)</source>
        <translation>%1: %2 beginnt kein wohlgeformtes UTF-8-Zeichen (Texte sind UTF-8)</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; (%3) cannot be stored in code page 1252</source>
        <translation>%1: „%2“ (%3) kann nicht in Codepage 1252 gespeichert werden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is %2 characters long; at most %3 fit</source>
        <translation>„%1“ ist %2 Zeichen lang; höchstens %3 passen</translation>
    </message>
    <message>
        <source>%1 is outside %2 to %3</source>
        <translation>%1 liegt außerhalb von %2 bis %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is missing</source>
        <translation>„%1“ fehlt</translation>
    </message>
    <message>
        <source>unknown key &quot;%1&quot;</source>
        <translation>unbekannter Schlüssel „%1“</translation>
    </message>
    <message>
        <source>an object {&quot;name&quot;, &quot;size&quot;}</source>
        <translation>ein Objekt {&quot;name&quot;, &quot;size&quot;}</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>sie kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>give either &quot;file&quot; or &quot;text&quot;, not both</source>
        <translation>entweder &quot;file&quot; oder &quot;text&quot; angeben, nicht beides</translation>
    </message>
    <message>
        <source>true or false</source>
        <translation>true oder false</translation>
    </message>
    <message>
        <source>only a file is stored as it is</source>
        <translation>nur eine Datei wird unverändert gespeichert</translation>
    </message>
    <message>
        <source>a path</source>
        <translation>ein Pfad</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>a topic or note needs &quot;file&quot; or &quot;text&quot;</source>
        <translation>ein Thema oder eine Notiz braucht &quot;file&quot; oder &quot;text&quot;</translation>
    </message>
    <message>
        <source>an attached object needs &quot;file&quot; or &quot;text&quot;</source>
        <translation>ein angehängtes Objekt braucht &quot;file&quot; oder &quot;text&quot;</translation>
    </message>
    <message>
        <source>not valid JSON: %1</source>
        <translation>kein gültiges JSON: %1</translation>
    </message>
    <message>
        <source>the manifest must be a JSON object, found %1</source>
        <translation>das Manifest muss ein JSON-Objekt sein, gefunden: %1</translation>
    </message>
    <message>
        <source>at most three lines</source>
        <translation>höchstens drei Zeilen</translation>
    </message>
    <message>
        <source>a class needs a name</source>
        <translation>eine Klasse braucht einen Namen</translation>
    </message>
    <message>
        <source>a class cannot be named &quot;Classes&quot;</source>
        <translation>eine Klasse kann nicht &quot;Classes&quot; heißen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; repeats the first 44 characters of another class</source>
        <translation>„%1“ wiederholt die ersten 44 Zeichen einer anderen Klasse</translation>
    </message>
    <message>
        <source>unknown type &quot;%1&quot; (topic, note, picture, program, file, web, pdf, document, spreadsheet, archive, or a number)</source>
        <translation>unbekannter Typ „%1“ (topic, note, picture, program, file, web, pdf, document, spreadsheet, archive oder eine Zahl)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not one of the classes</source>
        <translation>„%1“ ist keine der Klassen</translation>
    </message>
    <message>
        <source>JID %1 is already used by an object of the same kind</source>
        <translation>JID %1 ist schon an ein Objekt derselben Art vergeben</translation>
    </message>
    <message>
        <source>a kind is one character</source>
        <translation>eine Art ist ein Zeichen</translation>
    </message>
    <message>
        <source>an object {&quot;word&quot;, &quot;jid&quot;}</source>
        <translation>ein Objekt {&quot;word&quot;, &quot;jid&quot;}</translation>
    </message>
    <message>
        <source>a keyword cannot be blank</source>
        <translation>ein Stichwort kann nicht leer sein</translation>
    </message>
    <message>
        <source>an array of JIDs</source>
        <translation>ein Array von JIDs</translation>
    </message>
    <message>
        <source>no object has JID %1</source>
        <translation>kein Objekt hat die JID %1</translation>
    </message>
    <message>
        <source>cannot read it: %1</source>
        <translation>es kann nicht gelesen werden: %1</translation>
    </message>
</context>
<context>
    <name>hdbtool</name>
    <message>
        <source>it cannot be read</source>
        <translation>sie kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>%1 of %2 objects written</source>
        <translation>%1 von %2 Objekten geschrieben</translation>
    </message>
    <message>
        <source>cannot build the index of %1 in %2</source>
        <translation>der Index von %1 kann in %2 nicht erstellt werden</translation>
    </message>
    <message>
        <source>only part of the query was looked for: its first 64 words, and some of the words each * stands for</source>
        <translation>nur ein Teil der Anfrage wurde gesucht: ihre ersten 64 Wörter und einige der Wörter, für die jedes * steht</translation>
    </message>
    <message>
        <source>--width takes a positive number of twips</source>
        <translation>--width erwartet eine positive Zahl von Twips</translation>
    </message>
    <message>
        <source>topic %1: %2</source>
        <translation>Thema %1: %2</translation>
    </message>
    <message>
        <source>%1 needs %2, which does not load: %3</source>
        <translation>%1 braucht %2, das sich nicht laden lässt: %3</translation>
    </message>
    <message>
        <source>%1 has no command %2</source>
        <translation>%1 hat keinen Befehl %2</translation>
    </message>
    <message>
        <source>%1 needs %2, which is not installed with it in %3</source>
        <translation>%1 braucht %2, das nicht mit ihm in %3 installiert ist</translation>
    </message>
    <message>
        <source>usage: hdbtool</source>
        <translation>Aufruf: hdbtool</translation>
    </message>
    <message>
        <source>usage: hdbtool COMMAND ARGUMENTS...
Inspects an ORB topic database (.hdb) with the viewer&apos;s own code.

Commands:
</source>
        <translation>Aufruf: hdbtool BEFEHL ARGUMENTE...
Untersucht eine ORB-Themendatenbank (.hdb) mit dem Code des Betrachters selbst.

Befehle:
</translation>
    </message>
    <message>
        <source>Exit status: 0 done, 1 wrong arguments, a file that cannot be read or written, or a
JID or ROW the database does not hold, 2 a file that is no valid database.
See hdbtool(1).
</source>
        <translation>Rückgabewert: 0 erledigt, 1 falsche Argumente, eine Datei, die nicht gelesen oder geschrieben
werden kann, oder eine JID oder ROW, die die Datenbank nicht enthält, 2 eine Datei, die keine
gültige Datenbank ist.
Siehe hdbtool(1).
</translation>
    </message>
    <message>
        <source>%1 must be a whole number, not &quot;%2&quot;</source>
        <translation>%1 muss eine ganze Zahl sein, nicht „%2“</translation>
    </message>
    <message>
        <source>%1 holds no object with JID %2</source>
        <translation>%1 enthält kein Objekt mit der JID %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 has no keyword row %2 (its keyword list has %3 rows, counted from 0)</source>
        <translation>%1 hat keine Stichwortzeile %2 (seine Stichwortliste hat %3 Zeilen, von 0 an gezählt)</translation>
    </message>
</context>
<context>
    <name>kelcmd</name>
    <message>
        <source>Access is denied.
</source>
        <translation>Zugriff verweigert
</translation>
    </message>
    <message>
        <source>File Not Found
</source>
        <translation>Datei nicht gefunden
</translation>
    </message>
    <message>
        <source>The system cannot find the path specified.
</source>
        <translation>Das System kann den angegebenen Pfad nicht finden.
</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a command this interpreter knows.
</source>
        <translation>„%1“ ist kein Befehl, den dieser Interpreter kennt.
</translation>
    </message>
    <message>
        <source>Invalid switch - &quot;%1&quot;.
</source>
        <translation>Ungültige Option - „%1“.
</translation>
    </message>
    <message>
        <source>usage: kelcmd BATCHFILE
</source>
        <translation>Aufruf: kelcmd STAPELDATEI
</translation>
    </message>
    <message>
        <source>usage: kelcmd BATCHFILE
Runs the batch file UMASetup writes: its commands cd, dir with /b and /s, and exit, one
to a line. A leading \ in a path is the folder $KELCMD_ROOT names (/ when unset).
</source>
        <translation>Aufruf: kelcmd STAPELDATEI
Führt die Stapeldatei aus, die UMASetup schreibt: ihre Befehle cd, dir mit /b und /s und
exit, einer je Zeile. Ein \ am Anfang eines Pfades ist der Ordner, den $KELCMD_ROOT nennt
(/, wenn nicht gesetzt).
</translation>
    </message>
    <message>
        <source>Exit status: 0 run, 1 the file could not be read, 2 wrong arguments. See kelcmd(1).
</source>
        <translation>Rückgabewert: 0 ausgeführt, 1 die Datei konnte nicht gelesen werden, 2 falsche Argumente.
Siehe kelcmd(1).
</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>sie kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>loader</name>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the request was not passed on: %1 is larger than any request and cannot be replaced; remove it, or start ORB in another folder</source>
        <translation>die Anfrage wurde nicht weitergegeben: %1 ist größer als jede Anfrage und kann nicht ersetzt werden; entfernen Sie die Datei, oder starten Sie ORB in einem anderen Ordner</translation>
    </message>
    <message>
        <source>the request was not passed on: %1 belongs to another user and cannot be replaced; remove it, or start ORB in another folder</source>
        <translation>die Anfrage wurde nicht weitergegeben: %1 gehört einem anderen Benutzer und kann nicht ersetzt werden; entfernen Sie die Datei, oder starten Sie ORB in einem anderen Ordner</translation>
    </message>
    <message>
        <source>the request was not passed on: the one before it in %1 (another user&apos;s) was still unread after %2 seconds</source>
        <translation>die Anfrage wurde nicht weitergegeben: die vorige in %1 (die eines anderen Benutzers) war nach %2 Sekunden noch ungelesen</translation>
    </message>
    <message>
        <source>the request was not passed on: the one before it in %1 was still unread after %2 seconds</source>
        <translation>die Anfrage wurde nicht weitergegeben: die vorige in %1 war nach %2 Sekunden noch ungelesen</translation>
    </message>
</context>
<context>
    <name>loader::frmORBLdr</name>
    <message>
        <source>ORB Object Loader</source>
        <translation>ORB-Objektlader</translation>
    </message>
    <message>
        <source>the running ORB refused the request: %1</source>
        <translation>das laufende ORB hat die Anfrage abgelehnt: %1</translation>
    </message>
</context>
<context>
    <name>orb</name>
    <message>
        <source>usage: orb [FILE.hdb]
       orb -DBPATH [-JIDN] [-KKEYWORD]
Shows a hypertext topic database (.hdb): its tree of classes and objects, its topics and
notes with their jump and note labels, pictures and attached files. Only one ORB runs:
a second start hands its request to the running one and ends.
</source>
        <translation>Aufruf: orb [DATEI.hdb]
        orb -DBPFAD [-JIDN] [-KSCHLÜSSELWORT]
Zeigt eine Hypertext-Themendatenbank (.hdb): ihren Baum aus Klassen und Objekten, ihre
Themen und Notizen mit ihren Sprung- und Notizmarken, Bilder und angehängte Dateien. Es
läuft nur ein ORB: ein zweiter Start übergibt seine Anfrage dem laufenden und endet.
</translation>
    </message>
    <message>
        <source>Exit status: 0; 1 after a file that is no valid database, without a display, or when a
second start&apos;s request was not passed on. See orb(1).
</source>
        <translation>Rückgabewert: 0; 1 nach einer Datei, die keine gültige Datenbank ist, ohne Anzeige oder wenn
die Anfrage eines zweiten Starts nicht übergeben wurde. Siehe orb(1).
</translation>
    </message>
    <message>
        <source>cannot start again for a request: %1</source>
        <translation>kann für eine Anfrage nicht neu starten: %1</translation>
    </message>
</context>
<context>
    <name>orb::exporting</name>
    <message>
        <source>the pages could not be made</source>
        <translation>die Seiten konnten nicht erstellt werden</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>it holds files that hdbtool html did not write; give a new or empty folder, or one of an earlier site</source>
        <translation>er enthält Dateien, die hdbtool html nicht geschrieben hat; geben Sie einen neuen oder leeren Ordner an oder den einer früheren Website</translation>
    </message>
    <message>
        <source>the header&apos;s font size %1 is no size; the sources give none (10)</source>
        <translation>die Schriftgröße %1 des Kopfes ist keine Größe; die Quellen geben keine an (10)</translation>
    </message>
    <message>
        <source>object %1 &quot;%2&quot; is in no class, so not in the tree; left out</source>
        <translation>Objekt %1 „%2“ ist in keiner Klasse, also nicht im Baum; ausgelassen</translation>
    </message>
    <message>
        <source>JID %1 has an index entry but no object in the tree; left out</source>
        <translation>JID %1 hat einen Indexeintrag, aber kein Objekt im Baum; ausgelassen</translation>
    </message>
    <message>
        <source>the text of JID %1 cannot be read; its object is left without one</source>
        <translation>der Text der JID %1 kann nicht gelesen werden; sein Objekt bleibt ohne Text</translation>
    </message>
    <message>
        <source>JID %1 has the title &quot;%2&quot; in its index record; the sources keep its tree title</source>
        <translation>JID %1 hat im Indexdatensatz den Titel „%2“; die Quellen behalten seinen Titel im Baum</translation>
    </message>
    <message>
        <source>a blank keyword for JID %1 is left out</source>
        <translation>ein leeres Stichwort für JID %1 wird ausgelassen</translation>
    </message>
    <message>
        <source>it is not empty; unpack writes into a new or empty folder</source>
        <translation>er ist nicht leer; unpack schreibt in einen neuen oder leeren Ordner</translation>
    </message>
</context>
<context>
    <name>orb::page</name>
    <message>
        <source>The program &quot;%1&quot; was not started: %2. Run UMASetup again to choose a program that only you or the system can change.</source>
        <translation>Das Programm „%1“ wurde nicht gestartet: %2. Starten Sie UMASetup erneut, um ein Programm zu wählen, das nur Sie oder das System ändern können.</translation>
    </message>
    <message>
        <source>Start the attached program %1 of this database? It will run with your rights.</source>
        <translation>Das angehängte Programm %1 dieser Datenbank starten? Es läuft mit Ihren Rechten.</translation>
    </message>
    <message>
        <source>Start the program &quot;%1&quot; attached to this database? It will run with your rights.</source>
        <translation>Das an diese Datenbank angehängte Programm „%1“ starten? Es läuft mit Ihren Rechten.</translation>
    </message>
    <message>
        <source>This Topic contains severe errors and cannot be displayed correctly.</source>
        <translation>Dieses Thema enthält schwere Fehler und kann nicht richtig angezeigt werden.</translation>
    </message>
    <message>
        <source>Contact the vendor of this .hdb file to correct the error.</source>
        <translation>Wenden Sie sich an den Anbieter dieser .hdb-Datei, um den Fehler beheben zu lassen.</translation>
    </message>
    <message>
        <source>The Error starts at :</source>
        <translation>Der Fehler beginnt bei :</translation>
    </message>
    <message>
        <source>This topic is too large to be displayed: its page would need more than eight times its text in memory.</source>
        <translation>Dieses Thema ist zu groß, um angezeigt zu werden: Seine Seite bräuchte mehr als das Achtfache seines Textes an Speicher.</translation>
    </message>
    <message>
        <source>Missing &lt;l&gt;</source>
        <translation>&lt;l&gt; fehlt</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
</context>
<context>
    <name>orb::reading</name>
    <message>
        <source>Classes</source>
        <translation>Klassen</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>Recent databases</source>
        <translation>Zuletzt geöffnete Datenbanken</translation>
    </message>
    <message>
        <source>Continue reading: </source>
        <translation>Weiterlesen: </translation>
    </message>
    <message>
        <source>Open a database with File › Open (Ctrl+O), or drop a .hdb file on this window.</source>
        <translation>Öffnen Sie eine Datenbank mit Datei › Öffnen (Strg+O), oder ziehen Sie eine .hdb-Datei auf dieses Fenster.</translation>
    </message>
    <message>
        <source>ORB could not read %1 in %2, and could not set the file aside.</source>
        <translation>ORB konnte %1 in %2 nicht lesen und die Datei nicht beiseitelegen.</translation>
    </message>
    <message>
        <source>ORB could not read %1 in %2; it was set aside as %3.</source>
        <translation>ORB konnte %1 in %2 nicht lesen; die Datei wurde als %3 beiseitegelegt.</translation>
    </message>
    <message>
        <source>its bookmarks</source>
        <translation>seine Lesezeichen</translation>
    </message>
    <message>
        <source>the places it remembers</source>
        <translation>die Stellen, die es sich merkt</translation>
    </message>
</context>
<context>
    <name>orb::state</name>
    <message>
        <source>Invalid combination of command line flags. Usage: &lt;ORB -DBc:\hdb\example.hdb -JID2&gt;  or something like  &lt;ORB -DBc:\hdb\example.hdb -Kmykeyword&gt;.</source>
        <translation>Ungültige Kombination von Befehlszeilenschaltern. Aufruf: &lt;ORB -DBc:\hdb\example.hdb -JID2&gt;  oder etwa  &lt;ORB -DBc:\hdb\example.hdb -Kmykeyword&gt;.</translation>
    </message>
    <message>
        <source>the temporary directory &quot;%1&quot; can be changed by other users; using &quot;%2&quot; instead</source>
        <translation>der temporäre Ordner „%1“ kann von anderen Benutzern geändert werden; stattdessen wird „%2“ verwendet</translation>
    </message>
</context>
<context>
    <name>orb::window</name>
    <message>
        <source>the toolbar has plain buttons, %1 is not used: %2</source>
        <translation>die Werkzeugleiste hat einfache Schaltflächen, %1 wird nicht verwendet: %2</translation>
    </message>
</context>
<context>
    <name>orb::window::BookmarkCommands</name>
    <message>
        <source>The bookmarks could not be saved in %1.</source>
        <translation>Die Lesezeichen konnten nicht in %1 gespeichert werden.</translation>
    </message>
    <message>
        <source>Title of the bookmark:</source>
        <translation>Titel des Lesezeichens:</translation>
    </message>
    <message>
        <source>Add bookmark</source>
        <translation>Lesezeichen hinzufügen</translation>
    </message>
    <message>
        <source>Rename bookmark</source>
        <translation>Lesezeichen umbenennen</translation>
    </message>
</context>
<context>
    <name>orb::window::FileCommands</name>
    <message>
        <source>The topic could not be saved: %1.</source>
        <translation>Das Thema konnte nicht gespeichert werden: %1.</translation>
    </message>
    <message>
        <source>Save Topic as RTF</source>
        <translation>Thema als RTF speichern</translation>
    </message>
    <message>
        <source>Save Topic as Text</source>
        <translation>Thema als Text speichern</translation>
    </message>
    <message>
        <source>The topic could not be printed.</source>
        <translation>Das Thema konnte nicht gedruckt werden.</translation>
    </message>
    <message>
        <source>Export Topic as PDF</source>
        <translation>Thema als PDF exportieren</translation>
    </message>
    <message>
        <source>The topic could not be exported: %1.</source>
        <translation>Das Thema konnte nicht exportiert werden: %1.</translation>
    </message>
</context>
<context>
    <name>orb::window::PageReader</name>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Jump</source>
        <translation>Sprung</translation>
    </message>
    <message>
        <source>Jump button</source>
        <translation>Sprungschaltfläche</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Starts the attached program</source>
        <translation>Startet das angehängte Programm</translation>
    </message>
    <message>
        <source>Quick view</source>
        <translation>Schnellansicht</translation>
    </message>
    <message>
        <source>Opens the attached file</source>
        <translation>Öffnet die angehängte Datei</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
</context>
<context>
    <name>orb::window::ReadingPlaces</name>
    <message>
        <source>(missing)</source>
        <translation>(fehlt)</translation>
    </message>
</context>
<context>
    <name>orb::window::frmAbout</name>
    <message>
        <source>About the ORB</source>
        <translation>Über das ORB</translation>
    </message>
    <message>
        <source>ORB version 1.1</source>
        <translation>ORB Version 1.1</translation>
    </message>
    <message>
        <source>DB Copyright</source>
        <translation>Urheberrecht der Datenbank</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Keys</source>
        <translation>&amp;Tasten</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
</context>
<context>
    <name>orb::window::frmFind</name>
    <message>
        <source>(untitled)</source>
        <translation>(ohne Titel)</translation>
    </message>
    <message>
        <source>(note)</source>
        <translation>(Notiz)</translation>
    </message>
    <message>
        <source>Find text in topics</source>
        <translation>Text in Themen finden</translation>
    </message>
    <message>
        <source>Find topics that contain:</source>
        <translation>Themen finden, die Folgendes enthalten:</translation>
    </message>
    <message>
        <source>Indexing progress</source>
        <translation>Fortschritt der Indizierung</translation>
    </message>
    <message>
        <source>Topics found</source>
        <translation>Gefundene Themen</translation>
    </message>
    <message>
        <source>Indexing the topics of this database...</source>
        <translation>Die Themen dieser Datenbank werden indiziert...</translation>
    </message>
    <message>
        <source>%1 topics and notes can be searched.</source>
        <translation>%1 Themen und Notizen können durchsucht werden.</translation>
    </message>
    <message>
        <source>No topic contains these words.</source>
        <translation>Kein Thema enthält diese Wörter.</translation>
    </message>
    <message>
        <source>1 topic found. Double-click it to show it.</source>
        <translation>1 Thema gefunden. Doppelklicken Sie es, um es zu zeigen.</translation>
    </message>
    <message>
        <source>The best %1 topics found. Double-click one to show it.</source>
        <translation>Die besten %1 Themen gefunden. Doppelklicken Sie eines, um es zu zeigen.</translation>
    </message>
    <message>
        <source>%1 topics found. Double-click one to show it.</source>
        <translation>%1 Themen gefunden. Doppelklicken Sie eines, um es zu zeigen.</translation>
    </message>
    <message>
        <source>Only part of the query was looked for: its first 64 words, and some of the words each * stands for.</source>
        <translation>Nur ein Teil der Anfrage wurde gesucht: ihre ersten 64 Wörter und einige der Wörter, für die jedes * steht.</translation>
    </message>
    <message>
        <source>Putting the index together...</source>
        <translation>Der Index wird zusammengesetzt...</translation>
    </message>
    <message>
        <source>Indexing the topics: %1 of %2...</source>
        <translation>Die Themen werden indiziert: %1 von %2...</translation>
    </message>
    <message>
        <source>The topics of this database could not be indexed.</source>
        <translation>Die Themen dieser Datenbank konnten nicht indiziert werden.</translation>
    </message>
    <message>
        <source>The topics of this database could not be indexed: %1.</source>
        <translation>Die Themen dieser Datenbank konnten nicht indiziert werden: %1.</translation>
    </message>
</context>
<context>
    <name>orb::window::frmORBShutdown</name>
    <message>
        <source>Halting..................</source>
        <translation>Wird beendet..................</translation>
    </message>
</context>
<context>
    <name>orb::window::frmORBSplash</name>
    <message>
        <source>Orbiscope version 1.1</source>
        <translation>Orbiscope Version 1.1</translation>
    </message>
    <message>
        <source>A viewer for hypertext topic databases.
Written for this desktop by the ORB developers.</source>
        <translation>Ein Betrachter für Hypertext-Themendatenbanken.
Für diesen Desktop geschrieben von den ORB-Entwicklern.</translation>
    </message>
    <message>
        <source>Starting ORB for the first time..... ORB will now locate additional viewers.<byte value="xd"/>
This is a once only process. However you must start ORB manually after the registry is successfully updated with the location settings.</source>
        <translation>ORB wird zum ersten Mal gestartet..... ORB sucht nun weitere Betrachter.<byte value="xd"/>
Dies geschieht nur einmal. Sie müssen ORB jedoch von Hand starten, nachdem die Registrierung erfolgreich mit den Ortsangaben aktualisiert wurde.</translation>
    </message>
    <message>
        <source>The running ORB could not be reached.</source>
        <translation>Das laufende ORB war nicht erreichbar.</translation>
    </message>
</context>
<context>
    <name>orb::window::frmorb</name>
    <message>
        <source>This is not a valid .HDB file!</source>
        <translation>Dies ist keine gültige .HDB-Datei!</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open....</source>
        <translation>Ö&amp;ffnen....</translation>
    </message>
    <message>
        <source>Save Topic as &amp;RTF....</source>
        <translation>Thema als &amp;RTF speichern....</translation>
    </message>
    <message>
        <source>Save Topic as &amp;text....</source>
        <translation>Thema als &amp;Text speichern....</translation>
    </message>
    <message>
        <source>&amp;Export Topic as PDF....</source>
        <translation>Thema als &amp;PDF exportieren....</translation>
    </message>
    <message>
        <source>&amp;Print Topic</source>
        <translation>Thema &amp;drucken</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Select &amp;all</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
    <message>
        <source>&amp;Object tree</source>
        <translation>&amp;Objektbaum</translation>
    </message>
    <message>
        <source>&amp;Open object</source>
        <translation>Objekt &amp;öffnen</translation>
    </message>
    <message>
        <source>&amp;Search for keywords....</source>
        <translation>Nach Stichwörtern &amp;suchen....</translation>
    </message>
    <message>
        <source>&amp;Find text in topics....</source>
        <translation>&amp;Text in Themen finden....</translation>
    </message>
    <message>
        <source>&amp;Next hit on the page</source>
        <translation>&amp;Nächster Treffer auf der Seite</translation>
    </message>
    <message>
        <source>&amp;Previous hit on the page</source>
        <translation>&amp;Vorheriger Treffer auf der Seite</translation>
    </message>
    <message>
        <source>&amp;Collapse Classes</source>
        <translation>Klassen &amp;zuklappen</translation>
    </message>
    <message>
        <source>&amp;Expand Classes</source>
        <translation>Klassen &amp;aufklappen</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>&amp;Gehe zu</translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation>Vor&amp;heriges</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About the ORB</source>
        <translation>Ü&amp;ber das ORB</translation>
    </message>
    <message>
        <source>&amp;Visit %1</source>
        <translation>%1 &amp;besuchen</translation>
    </message>
    <message>
        <source>Copy &amp;link caption</source>
        <translation>Beschriftung des &amp;Verweises kopieren</translation>
    </message>
    <message>
        <source>Opens another database and closes the current one.</source>
        <translation>Öffnet eine andere Datenbank und schließt die aktuelle.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Saves the current Topic as a RTF file.</source>
        <translation>Speichert das aktuelle Thema als RTF-Datei.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Prints the current Topic</source>
        <translation>Druckt das aktuelle Thema</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Activates the search dialog</source>
        <translation>Öffnet die Suche</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Steps one object back using the order of the ObjectTree.</source>
        <translation>Geht ein Objekt zurück, in der Reihenfolge des Objektbaums.</translation>
    </message>
    <message>
        <source>Backward</source>
        <translation>Rückwärts</translation>
    </message>
    <message>
        <source>Steps back using the order of previously showed objects.</source>
        <translation>Geht zurück, in der Reihenfolge der zuvor gezeigten Objekte.</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorheriges</translation>
    </message>
    <message>
        <source>Step one object forward using the order of the ObjectTree.</source>
        <translation>Geht ein Objekt vorwärts, in der Reihenfolge des Objektbaums.</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>Slide me nice</source>
        <translation>Schieb mich sanft</translation>
    </message>
    <message>
        <source>Width of the side panel</source>
        <translation>Breite der Seitenleiste</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Object tree</source>
        <translation>Objektbaum</translation>
    </message>
    <message>
        <source>Search for:</source>
        <translation>Suchen nach:</translation>
    </message>
    <message>
        <source>Keywords</source>
        <translation>Stichwörter</translation>
    </message>
    <message>
        <source>Double Click to select:</source>
        <translation>Zum Auswählen doppelklicken:</translation>
    </message>
    <message>
        <source>Topics</source>
        <translation>Themen</translation>
    </message>
    <message>
        <source>Double Click to select</source>
        <translation>Zum Auswählen doppelklicken</translation>
    </message>
    <message>
        <source>Show Topics</source>
        <translation>Themen zeigen</translation>
    </message>
    <message>
        <source>View Topic</source>
        <translation>Thema ansehen</translation>
    </message>
    <message>
        <source>Page position</source>
        <translation>Position auf der Seite</translation>
    </message>
    <message>
        <source>Recent &amp;databases</source>
        <translation>&amp;Zuletzt geöffnete Datenbanken</translation>
    </message>
    <message>
        <source>&amp;Find in page....</source>
        <translation>Auf der Seite &amp;suchen....</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>&amp;Vergrößern</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>V&amp;erkleinern</translation>
    </message>
    <message>
        <source>&amp;Normal size</source>
        <translation>&amp;Normale Größe</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>F&amp;orward</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Verlauf</translation>
    </message>
    <message>
        <source>Back&amp;ward in the tree</source>
        <translation>Im Baum &amp;rückwärts</translation>
    </message>
    <message>
        <source>Forward in the &amp;tree</source>
        <translation>Im Baum v&amp;orwärts</translation>
    </message>
    <message>
        <source>&amp;Bookmarks</source>
        <translation>&amp;Lesezeichen</translation>
    </message>
    <message>
        <source>&amp;Add bookmark....</source>
        <translation>Lesezeichen &amp;hinzufügen....</translation>
    </message>
    <message>
        <source>&amp;Rename this bookmark....</source>
        <translation>Dieses Lesezeichen &amp;umbenennen....</translation>
    </message>
    <message>
        <source>&amp;Delete this bookmark</source>
        <translation>Dieses Lesezeichen &amp;löschen</translation>
    </message>
    <message>
        <source>P&amp;age</source>
        <translation>&amp;Seite</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Suchen:</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächstes</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>it is no regular file</source>
        <translation>sie ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Shift+arrows, Shift+Home, Shift+End	Select on the page</source>
        <translation>Umschalt+Pfeiltasten, Umschalt+Pos1, Umschalt+Ende	Auf der Seite auswählen</translation>
    </message>
    <message>
        <source>Ctrl+wheel	Zoom the page</source>
        <translation>Strg+Mausrad	Die Seite vergrößern oder verkleinern</translation>
    </message>
    <message>
        <source>Tab, Shift+Tab	The links on the page; Space follows one</source>
        <translation>Tab, Umschalt+Tab	Die Verweise auf der Seite; die Leertaste folgt einem</translation>
    </message>
    <message>
        <source>Page Up, Page Down, Home, End	Scroll the page</source>
        <translation>Bild auf, Bild ab, Pos1, Ende	Die Seite rollen</translation>
    </message>
    <message>
        <source>Enter, Shift+Enter	Next and previous match in the find bar</source>
        <translation>Eingabe, Umschalt+Eingabe	Nächster und vorheriger Treffer in der Suchleiste</translation>
    </message>
</context>
<context>
    <name>orbldr</name>
    <message>
        <source>usage: orbldr REQUEST...
Hands its arguments, as one request, to the running ORB and brings it to the front: over
the session bus where ORB is there, else through ORBTopic.dat in the working directory.
ORB starts it when it is started a second time.
</source>
        <translation>Aufruf: orbldr ANFRAGE...
Übergibt seine Argumente als eine Anfrage dem laufenden ORB und holt es nach vorn: über den
Sitzungsbus, wo ORB dort ist, sonst über ORBTopic.dat im Arbeitsverzeichnis. ORB startet
es, wenn es ein zweites Mal gestartet wird.
</translation>
    </message>
    <message>
        <source>Exit status: 0 passed on, 1 not passed on (the reason on standard error). See orbldr(1).
</source>
        <translation>Rückgabewert: 0 übergeben, 1 nicht übergeben (der Grund auf der Standardfehlerausgabe).
Siehe orbldr(1).
</translation>
    </message>
</context>
<context>
    <name>orbsoftb::SoftCmd</name>
    <message>
        <source>Only bitmap and icon pictures can be shown on this button.</source>
        <translation>Auf dieser Schaltfläche lassen sich nur Bitmap- und Symbolbilder zeigen.</translation>
    </message>
</context>
<context>
    <name>settings</name>
    <message>
        <source>the settings file could not be written in full</source>
        <translation>die Einstellungsdatei konnte nicht vollständig geschrieben werden</translation>
    </message>
    <message>
        <source>there is no settings store</source>
        <translation>es gibt keinen Einstellungsspeicher</translation>
    </message>
</context>
<context>
    <name>setup::frmLocations</name>
    <message>
        <source>This is mandatory. quikview must be specified</source>
        <translation>Dies ist notwendig. quikview muss angegeben werden</translation>
    </message>
    <message>
        <source>This is optional but would be nice for you if specified</source>
        <translation>Dies ist freiwillig, wäre aber hilfreich für Sie, wenn angegeben</translation>
    </message>
    <message>
        <source>Search for locations of usable programs</source>
        <translation>Suche nach den Orten verwendbarer Programme</translation>
    </message>
    <message>
        <source>Location of Quikview</source>
        <translation>Ort von Quikview</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Location of the Internet Browser</source>
        <translation>Ort des Internet-Browsers</translation>
    </message>
    <message>
        <source>Location of the unzip program</source>
        <translation>Ort des Entpackprogramms</translation>
    </message>
    <message>
        <source>Location of the PDF reader</source>
        <translation>Ort des PDF-Betrachters</translation>
    </message>
    <message>
        <source>Location of temporarily files</source>
        <translation>Ort der temporären Dateien</translation>
    </message>
    <message>
        <source>This is mandatory. Specify an existing directory.</source>
        <translation>Dies ist notwendig. Geben Sie ein vorhandenes Verzeichnis an.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Searching for installed usable programs as a prerequisite........Please be patient this might take a few minutes!</source>
        <translation>Suche nach installierten verwendbaren Programmen als Voraussetzung........Bitte haben Sie Geduld, dies kann einige Minuten dauern!</translation>
    </message>
    <message>
        <source>Location for temp. files does not exist. Please specify an existing location.</source>
        <translation>Der Ort für temporäre Dateien existiert nicht. Bitte geben Sie einen vorhandenen Ort an.</translation>
    </message>
    <message>
        <source>The locations could not be stored in %1: %2.</source>
        <translation>Die Orte konnten nicht in %1 gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>Registry successfully updated.</source>
        <translation>Registrierung erfolgreich aktualisiert.</translation>
    </message>
    <message>
        <source>Location of quikview.exe</source>
        <translation>Ort von quikview.exe</translation>
    </message>
    <message>
        <source>Location of Internet browser</source>
        <translation>Ort des Internet-Browsers</translation>
    </message>
    <message>
        <source>Location of Unzip/Zip program</source>
        <translation>Ort des Unzip/Zip-Programms</translation>
    </message>
    <message>
        <source>Location of the Acrobat PDF file reader</source>
        <translation>Ort des Acrobat-PDF-Betrachters</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Alle Dateien</translation>
    </message>
</context>
</TS>
