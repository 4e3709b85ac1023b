<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>About</name>
    <message>
        <source>Prepares the packing of a software distribution into ZIP archives.</source>
        <translation>Bereitet das Packen einer Software-Distribution in ZIP-Archive vor.</translation>
    </message>
    <message>
        <source>Free software under the MIT licence.</source>
        <translation>Freie Software unter der MIT-Lizenz.</translation>
    </message>
</context>
<context>
    <name>FileDialog</name>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>Ungültiger Dateiname</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Zu viele offene Dateien</translation>
    </message>
    <message>
        <source>File access denied</source>
        <translation>Dateizugriff verweigert</translation>
    </message>
    <message>
        <source>I/O error %1</source>
        <translation>E/A-Fehler %1</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Ist ein Verzeichnis</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine reguläre Datei</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>Fehler beim Schreiben des Datenstroms</translation>
    </message>
    <message>
        <source>Cannot create file %1: %2</source>
        <translation>Datei %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Datei %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot write file %1: %2</source>
        <translation>Datei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot read file %1: %2</source>
        <translation>Datei %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Cannot make %1: %2</source>
        <translation>%1 kann nicht erstellt werden: %2</translation>
    </message>
    <message>
        <source>File %1 is larger than 1 GiB and was not read</source>
        <translation>Datei %1 ist größer als 1 GiB und wurde nicht gelesen</translation>
    </message>
    <message>
        <source>Unable to write to %1: %2 holds %3</source>
        <translation>In %1 kann nicht geschrieben werden: %2 enthält %3</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>In %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Invalid file name - %1</source>
        <translation>Ungültiger Dateiname - %1</translation>
    </message>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Listenindex außerhalb des gültigen Bereichs (%1)</translation>
    </message>
    <message>
        <source>Cannot open project file %1: %2</source>
        <translation>Projektdatei %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>The help file %1 was not found.</source>
        <translation>Die Hilfedatei %1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The help file %1 cannot be read.</source>
        <translation>Die Hilfedatei %1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The help file %1 is damaged: %2.</source>
        <translation>Die Hilfedatei %1 ist beschädigt: %2.</translation>
    </message>
    <message>
        <source>The batch file needs a ZIP program: choose the ZIP program in Setup</source>
        <translation>Die Batchdatei braucht ein ZIP-Programm: Wählen Sie das ZIP-Programm in den Einstellungen</translation>
    </message>
    <message>
        <source>Cannot write the %1 &quot;%2&quot; into the batch file: it holds a double quote or a control character</source>
        <translation>%1 &quot;%2&quot; kann nicht in die Batchdatei geschrieben werden: Der Text enthält ein doppeltes Anführungszeichen oder ein Steuerzeichen</translation>
    </message>
    <message>
        <source>ZIP program</source>
        <translation>Das ZIP-Programm</translation>
    </message>
    <message>
        <source>destination</source>
        <translation>Das Zielverzeichnis</translation>
    </message>
    <message>
        <source>application name</source>
        <translation>Der Anwendungsname</translation>
    </message>
    <message>
        <source>file name</source>
        <translation>Der Dateiname</translation>
    </message>
    <message>
        <source>Please open or save a project before an update can be done.</source>
        <translation>Bitte öffnen oder speichern Sie ein Projekt, bevor ein Update möglich ist.</translation>
    </message>
    <message>
        <source>Packing cancelled: no archive was replaced</source>
        <translation>Packen abgebrochen: Kein Archiv wurde ersetzt</translation>
    </message>
    <message>
        <source>Packed %1 into %2</source>
        <translation>Gepackt: %1 nach %2</translation>
    </message>
    <message>
        <source>Nothing to pack: the four lists are empty</source>
        <translation>Nichts zu packen: Die vier Listen sind leer</translation>
    </message>
    <message>
        <source>Packed %1 into %2; %3 failed, the old one was kept</source>
        <translation>Gepackt: %1 nach %2; %3 fehlgeschlagen, das alte Archiv bleibt erhalten</translation>
    </message>
    <message>
        <source>Packed %1 into %2; %3 failed, the old ones were kept</source>
        <translation>Gepackt: %1 nach %2; %3 fehlgeschlagen, die alten Archive bleiben erhalten</translation>
    </message>
    <message>
        <source>Packing into %1 failed for %2: the old one was kept</source>
        <translation>Packen nach %1 fehlgeschlagen für %2: Das alte Archiv bleibt erhalten</translation>
    </message>
    <message>
        <source>Packing into %1 failed for %2: the old ones were kept</source>
        <translation>Packen nach %1 fehlgeschlagen für %2: Die alten Archive bleiben erhalten</translation>
    </message>
    <message>
        <source>Cannot pack into &quot;%1&quot;: the destination must be an absolute folder. Set Destination Dir. in Setup</source>
        <translation>In &quot;%1&quot; kann nicht gepackt werden: Das Ziel muss ein absolutes Verzeichnis sein. Legen Sie das Zielverzeichnis in den Einstellungen fest</translation>
    </message>
    <message>
        <source>Batch file written: %1</source>
        <translation>Batchdatei geschrieben: %1</translation>
    </message>
    <message>
        <source>Shell script written: %1</source>
        <translation>Shell-Skript geschrieben: %1</translation>
    </message>
    <message>
        <source>%1 archives, %2 files, %3</source>
        <translation>%1 Archive, %2 Dateien, %3</translation>
    </message>
    <message>
        <source>%1 archive, %2 files, %3</source>
        <translation>%1 Archiv, %2 Dateien, %3</translation>
    </message>
    <message>
        <source>%1 archives, %2 file, %3</source>
        <translation>%1 Archive, %2 Datei, %3</translation>
    </message>
    <message>
        <source>%1 archive, %2 file, %3</source>
        <translation>%1 Archiv, %2 Datei, %3</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>%1 byte</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>Source dir - %1</source>
        <translation>Quellverzeichnis - %1</translation>
    </message>
    <message>
        <source>1 more file in subfolders: Setup, Include subdirectories</source>
        <translation>1 weitere Datei in Unterverzeichnissen: Einstellungen, Unterverzeichnisse einbeziehen</translation>
    </message>
    <message>
        <source>%1 more files in subfolders: Setup, Include subdirectories</source>
        <translation>%1 weitere Dateien in Unterverzeichnissen: Einstellungen, Unterverzeichnisse einbeziehen</translation>
    </message>
    <message>
        <source>More than %1 files in subfolders: Setup, Include subdirectories</source>
        <translation>Mehr als %1 Dateien in Unterverzeichnissen: Einstellungen, Unterverzeichnisse einbeziehen</translation>
    </message>
    <message>
        <source>%1 (1 file with a line break in its name is not listed)</source>
        <translation>%1 (1 Datei mit einem Zeilenumbruch im Namen wird nicht gezeigt)</translation>
    </message>
    <message>
        <source>%1 (%2 files with line breaks in their names are not listed)</source>
        <translation>%1 (%2 Dateien mit Zeilenumbrüchen im Namen werden nicht gezeigt)</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>Dateien: %1</translation>
    </message>
    <message>
        <source>ZIP Quillon files (*.qln)</source>
        <translation>ZIP-Quillon-Dateien (*.qln)</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Batch Files (*.bat)</source>
        <translation>Batchdateien (*.bat)</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>Executable Files</source>
        <translation>Ausführbare Dateien</translation>
    </message>
    <message>
        <source>Cannot open file %1: %2</source>
        <translation>Datei %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Refused &quot;%1&quot; in &quot;%2&quot; Files: it is no file of the source directory</source>
        <translation>&quot;%1&quot; in den Dateien &quot;%2&quot; abgelehnt: Es ist keine Datei des Quellverzeichnisses</translation>
    </message>
    <message>
        <source>Refused &quot;%1&quot;: it is no file of the source directory</source>
        <translation>&quot;%1&quot; abgelehnt: Es ist keine Datei des Quellverzeichnisses</translation>
    </message>
    <message>
        <source>Interrupted</source>
        <translation>Unterbrochen</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Datei oder Verzeichnis nicht gefunden</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Keine Berechtigung</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Die Operation ist nicht erlaubt</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Ist kein Verzeichnis</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Zu viele Ebenen symbolischer Verknüpfungen</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Der Dateiname ist zu lang</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Auf dem Gerät ist kein Platz mehr frei</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Das Speicherkontingent ist überschritten</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Das Dateisystem ist nur lesbar</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>Die Datei existiert bereits</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Eingabe-/Ausgabefehler</translation>
    </message>
    <message>
        <source>Bad file descriptor</source>
        <translation>Ungültiger Dateideskriptor</translation>
    </message>
    <message>
        <source>Invalid argument</source>
        <translation>Ungültiges Argument</translation>
    </message>
    <message>
        <source>Too many open files in system</source>
        <translation>Zu viele offene Dateien im System</translation>
    </message>
    <message>
        <source>Invalid cross-device link</source>
        <translation>Ungültige Verknüpfung über Gerätegrenzen hinweg</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Das Gerät oder die Ressource ist belegt</translation>
    </message>
    <message>
        <source>Text file busy</source>
        <translation>Die Programmdatei ist in Benutzung</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Die Datei ist zu groß</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>Es kann kein Speicher mehr belegt werden</translation>
    </message>
    <message>
        <source>No such device or address</source>
        <translation>Gerät oder Adresse nicht gefunden</translation>
    </message>
    <message>
        <source>No such device</source>
        <translation>Gerät nicht gefunden</translation>
    </message>
    <message>
        <source>Resource temporarily unavailable</source>
        <translation>Die Ressource ist zurzeit nicht verfügbar</translation>
    </message>
    <message>
        <source>Stale file handle</source>
        <translation>Veralteter Dateizugriff</translation>
    </message>
    <message>
        <source>Directory not empty</source>
        <translation>Das Verzeichnis ist nicht leer</translation>
    </message>
    <message>
        <source>Too many links</source>
        <translation>Zu viele Verknüpfungen</translation>
    </message>
    <message>
        <source>Value too large for defined data type</source>
        <translation>Der Wert ist zu groß für den Datentyp</translation>
    </message>
    <message>
        <source>Interrupted system call</source>
        <translation>Unterbrochener Systemaufruf</translation>
    </message>
    <message>
        <source>Operation not supported</source>
        <translation>Die Operation wird nicht unterstützt</translation>
    </message>
    <message>
        <source>Function not implemented</source>
        <translation>Die Funktion ist nicht implementiert</translation>
    </message>
    <message>
        <source>Transport endpoint is not connected</source>
        <translation>Der Transportendpunkt ist nicht verbunden</translation>
    </message>
    <message>
        <source>Cannot read the folder &quot;%1&quot;: %2</source>
        <translation>Der Ordner &quot;%1&quot; kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; is a link</source>
        <translation>Der Ordner &quot;%1&quot; ist eine Verknüpfung</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no folder</source>
        <translation>&quot;%1&quot; ist kein Ordner</translation>
    </message>
    <message>
        <source>Files:  0</source>
        <translation>Dateien:  0</translation>
    </message>
    <message>
        <source>the section name &quot;%1&quot;</source>
        <translation>Der Abschnittsname &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the key &quot;%1&quot; of section &quot;%2&quot;</source>
        <translation>Der Schlüssel &quot;%1&quot; des Abschnitts &quot;%2&quot;</translation>
    </message>
    <message>
        <source>the value &quot;%1&quot; of key &quot;%2&quot; in section &quot;%3&quot;</source>
        <translation>Der Wert &quot;%1&quot; des Schlüssels &quot;%2&quot; im Abschnitt &quot;%3&quot;</translation>
    </message>
    <message>
        <source>a NUL byte</source>
        <translation>ein NUL-Byte</translation>
    </message>
    <message>
        <source>a line break</source>
        <translation>einen Zeilenumbruch</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>an emphasis &quot;*&quot; is not closed</source>
        <translation>eine Hervorhebung &quot;*&quot; ist nicht geschlossen</translation>
    </message>
    <message>
        <source>an emphasis &quot;**&quot; is empty</source>
        <translation>eine Hervorhebung &quot;**&quot; ist leer</translation>
    </message>
    <message>
        <source>a link &quot;[[&quot; is not closed</source>
        <translation>ein Verweis &quot;[[&quot; ist nicht geschlossen</translation>
    </message>
    <message>
        <source>the link &quot;[[%1]]&quot; does not start with a context number</source>
        <translation>der Verweis &quot;[[%1]]&quot; beginnt nicht mit einer Kontextnummer</translation>
    </message>
    <message>
        <source>a topic line must be &quot;== &lt;context number&gt; &lt;title&gt;&quot;</source>
        <translation>eine Themenzeile muss &quot;== &lt;Kontextnummer&gt; &lt;Titel&gt;&quot; lauten</translation>
    </message>
    <message>
        <source>the topic %1 has no title</source>
        <translation>das Thema %1 hat keinen Titel</translation>
    </message>
    <message>
        <source>the context %1 is given twice</source>
        <translation>der Kontext %1 ist zweimal angegeben</translation>
    </message>
    <message>
        <source>&quot;contents:&quot; must name a context number</source>
        <translation>&quot;contents:&quot; muss eine Kontextnummer nennen</translation>
    </message>
    <message>
        <source>text before the first topic line</source>
        <translation>Text vor der ersten Themenzeile</translation>
    </message>
    <message>
        <source>the contents topic %1 does not exist</source>
        <translation>das Inhaltsthema %1 existiert nicht</translation>
    </message>
    <message>
        <source>the link to context %1 has no topic</source>
        <translation>der Verweis auf Kontext %1 hat kein Thema</translation>
    </message>
    <message>
        <source>the application name holds &quot;/&quot;, &quot;\&quot; or a control character</source>
        <translation>Der Anwendungsname enthält &quot;/&quot;, &quot;\&quot; oder ein Steuerzeichen</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 TB</translation>
    </message>
    <message>
        <source>%1 PB</source>
        <translation>%1 PB</translation>
    </message>
    <message>
        <source>The project file %1 no longer exists. It is taken off the Reopen list.</source>
        <translation>Die Projektdatei %1 existiert nicht mehr. Sie wird aus der Liste &quot;Erneut öffnen&quot; entfernt.</translation>
    </message>
    <message>
        <source>No project file given</source>
        <translation>Keine Projektdatei angegeben</translation>
    </message>
    <message>
        <source>%1: not a ZIP Quillon project file (no [MainForm] section)</source>
        <translation>%1: keine Projektdatei von ZIP Quillon (kein Abschnitt [MainForm])</translation>
    </message>
    <message>
        <source>opened %1; source directory %2</source>
        <translation>%1 geöffnet; Quellverzeichnis %2</translation>
    </message>
    <message>
        <source>update: %1 removed, %2 found; report %3; saved %4</source>
        <translation>Update: %1 entfernt, %2 gefunden; Bericht %3; %4 gespeichert</translation>
    </message>
    <message>
        <source>%1 name</source>
        <translation>%1 Name</translation>
    </message>
    <message>
        <source>%1 names</source>
        <translation>%1 Namen</translation>
    </message>
    <message>
        <source>%1 new file</source>
        <translation>%1 neue Datei</translation>
    </message>
    <message>
        <source>%1 new files</source>
        <translation>%1 neue Dateien</translation>
    </message>
    <message>
        <source>%1: not classified</source>
        <translation>%1: keiner Liste zugeordnet</translation>
    </message>
    <message>
        <source>%1: in &quot;%2&quot; Files, but not found</source>
        <translation>%1: in den Dateien &quot;%2&quot;, aber nicht gefunden</translation>
    </message>
    <message>
        <source>check: every file of %1 is classified</source>
        <translation>Prüfung: Jede Datei von %1 ist einer Liste zugeordnet</translation>
    </message>
    <message>
        <source>check: %1 not classified, %2 not found in %3</source>
        <translation>Prüfung: %1 keiner Liste zugeordnet, %2 nicht in %3 gefunden</translation>
    </message>
    <message>
        <source>%1 file</source>
        <translation>%1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>%1 classified name</source>
        <translation>%1 zugeordneter Name</translation>
    </message>
    <message>
        <source>%1 classified names</source>
        <translation>%1 zugeordnete Namen</translation>
    </message>
    <message>
        <source>batch file %1 written</source>
        <translation>Batchdatei %1 geschrieben</translation>
    </message>
    <message>
        <source>shell script %1 written</source>
        <translation>Shell-Skript %1 geschrieben</translation>
    </message>
    <message>
        <source>packing %1 of %2 files, %3 of %4</source>
        <translation>Packen: %1 von %2 Dateien, %3 von %4</translation>
    </message>
    <message>
        <source>pack: %1: %2, %3</source>
        <translation>Gepackt: %1: %2, %3</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no rule: a rule is a category letter, a blank and a pattern</source>
        <translation>&quot;%1&quot; ist keine Regel: Eine Regel ist ein Kategoriebuchstabe, ein Leerzeichen und ein Muster</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no category: a rule&apos;s category is P, H, D, S, T or U</source>
        <translation>&quot;%1&quot; ist keine Kategorie: Die Kategorie einer Regel ist P, H, D, S, T oder U</translation>
    </message>
    <message>
        <source>the pattern is empty</source>
        <translation>Das Muster ist leer</translation>
    </message>
    <message>
        <source>the pattern &quot;%1&quot; names an empty folder (&quot;//&quot; or &quot;/&quot; alone)</source>
        <translation>Das Muster &quot;%1&quot; nennt einen leeren Ordner (&quot;//&quot; oder &quot;/&quot; allein)</translation>
    </message>
    <message>
        <source>the pattern &quot;%1&quot; has a &quot;[&quot; without its &quot;]&quot;</source>
        <translation>Im Muster &quot;%1&quot; fehlt zu einem &quot;[&quot; das &quot;]&quot;</translation>
    </message>
    <message>
        <source>the pattern &quot;%1&quot; has a range &quot;%2&quot; that runs backwards</source>
        <translation>Das Muster &quot;%1&quot; hat einen Bereich &quot;%2&quot;, der rückwärts läuft</translation>
    </message>
    <message>
        <source>the pattern &quot;%1&quot; has an unknown class &quot;%2&quot;</source>
        <translation>Das Muster &quot;%1&quot; hat eine unbekannte Klasse &quot;%2&quot;</translation>
    </message>
    <message>
        <source>update: %1 removed, %2 found, %3 placed by rules; report %4; saved %5</source>
        <translation>Update: %1 entfernt, %2 gefunden, %3 nach Regeln einsortiert; Bericht %4; gespeichert %5</translation>
    </message>
    <message>
        <source>warning: %1 &quot;%2&quot; matches no file of the source directory</source>
        <translation>Warnung: %1 &quot;%2&quot; passt auf keine Datei des Quellverzeichnisses</translation>
    </message>
    <message>
        <source>The mask &quot;%1&quot; cannot be kept as a rule: no rule&apos;s pattern takes the same files</source>
        <translation>Die Maske &quot;%1&quot; kann nicht als Regel behalten werden: kein Muster einer Regel nimmt dieselben Dateien</translation>
    </message>
    <message>
        <source>The rule &quot;%1&quot; matches it</source>
        <translation>Die Regel &quot;%1&quot; passt darauf</translation>
    </message>
    <message>
        <source>Placed by hand: the first rule that matches it is &quot;%1&quot;</source>
        <translation>Von Hand einsortiert: die erste Regel, die darauf passt, ist &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Placed by hand: no rule matches it</source>
        <translation>Von Hand einsortiert: keine Regel passt darauf</translation>
    </message>
    <message>
        <source>The rule &quot;%1&quot; matches it: Apply Rules places it</source>
        <translation>Die Regel &quot;%1&quot; passt darauf: Regeln anwenden sortiert die Datei ein</translation>
    </message>
    <message>
        <source>The rule &quot;%1&quot; keeps it unused</source>
        <translation>Die Regel &quot;%1&quot; lässt die Datei unbenutzt</translation>
    </message>
    <message>
        <source>No rule matches it</source>
        <translation>Keine Regel passt darauf</translation>
    </message>
    <message>
        <source>--jobs takes a number of threads from 0 (every core) to %1, not &quot;%2&quot;</source>
        <translation>--jobs nimmt eine Zahl von Threads von 0 (alle Kerne) bis %1, nicht &quot;%2&quot;</translation>
    </message>
    <message>
        <source>--jobs goes with a command option</source>
        <translation>--jobs gehört zu einer Befehlsoption</translation>
    </message>
    <message>
        <source>--verbose goes with a command option</source>
        <translation>--verbose gehört zu einer Befehlsoption</translation>
    </message>
    <message>
        <source>--force goes with --pack</source>
        <translation>--force gehört zu --pack</translation>
    </message>
    <message>
        <source>More than one project file: %1</source>
        <translation>Mehr als eine Projektdatei: %1</translation>
    </message>
    <message>
        <source>%1 files, %2</source>
        <translation>%1 Dateien, %2</translation>
    </message>
    <message>
        <source>%1 file, %2</source>
        <translation>%1 Datei, %2</translation>
    </message>
    <message>
        <source>%1 files, at least %2</source>
        <translation>%1 Dateien, mindestens %2</translation>
    </message>
    <message>
        <source>%1 files unclassified</source>
        <translation>%1 nicht eingeordnet</translation>
    </message>
    <message>
        <source>%1 file unclassified</source>
        <translation>%1 nicht eingeordnet</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; is a mount point</source>
        <translation>der Ordner &quot;%1&quot; ist ein Einhängepunkt</translation>
    </message>
    <message>
        <source>the link &quot;%1&quot; leads out of the source directory</source>
        <translation>der Verweis &quot;%1&quot; führt aus dem Quellverzeichnis hinaus</translation>
    </message>
    <message>
        <source>%1 (1 link to a folder is not listed)</source>
        <translation>%1 (1 Verweis auf einen Ordner wird nicht gezeigt)</translation>
    </message>
    <message>
        <source>%1 (%2 links to folders are not listed)</source>
        <translation>%1 (%2 Verweise auf Ordner werden nicht gezeigt)</translation>
    </message>
    <message>
        <source>root folder</source>
        <translation>Der Wurzelordner</translation>
    </message>
    <message>
        <source>archive name</source>
        <translation>Der Archivname</translation>
    </message>
    <message>
        <source>Packed %1 into %2; %3 up to date</source>
        <translation>Gepackt: %1 nach %2; %3 aktuell</translation>
    </message>
    <message>
        <source>%1 up to date in %2</source>
        <translation>%1 aktuell in %2</translation>
    </message>
    <message>
        <source>%1 archive</source>
        <translation>%1 Archiv</translation>
    </message>
    <message>
        <source>%1 archives</source>
        <translation>%1 Archive</translation>
    </message>
    <message>
        <source>%1: up to date</source>
        <translation>%1: aktuell</translation>
    </message>
    <message>
        <source>pack: checksums %1</source>
        <translation>Gepackt: Prüfsummen %1</translation>
    </message>
    <message>
        <source>verify: %1, %2: every entry as the source directory holds it</source>
        <translation>Prüfung der Archive: %1, %2: jeder Eintrag so, wie ihn das Quellverzeichnis enthält</translation>
    </message>
    <message>
        <source>verify: %1 in %2</source>
        <translation>Prüfung der Archive: %1 in %2</translation>
    </message>
    <message>
        <source>%1 difference</source>
        <translation>%1 Unterschied</translation>
    </message>
    <message>
        <source>%1 differences</source>
        <translation>%1 Unterschiede</translation>
    </message>
    <message>
        <source>%1 entry</source>
        <translation>%1 Eintrag</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 Einträge</translation>
    </message>
    <message>
        <source>update: %1 not listed (Links=keep in [Archives] lists them)</source>
        <translation>Update: %1 nicht gezeigt (Links=keep in [Archives] zeigt sie)</translation>
    </message>
    <message>
        <source>%1 link to a folder</source>
        <translation>%1 Verweis auf einen Ordner</translation>
    </message>
    <message>
        <source>%1 links to folders</source>
        <translation>%1 Verweise auf Ordner</translation>
    </message>
    <message>
        <source>%1: %2: missing</source>
        <translation>%1: %2: fehlt</translation>
    </message>
    <message>
        <source>%1: %2: extra</source>
        <translation>%1: %2: überzählig</translation>
    </message>
    <message>
        <source>%1: %2: different (%3)</source>
        <translation>%1: %2: anders (%3)</translation>
    </message>
    <message>
        <source>%1: missing</source>
        <translation>%1: fehlt</translation>
    </message>
    <message>
        <source>%1: cannot be read as an archive (%2)</source>
        <translation>%1: kann nicht als Archiv gelesen werden (%2)</translation>
    </message>
    <message>
        <source>its mode is not the file&apos;s</source>
        <translation>seine Rechte sind nicht die der Datei</translation>
    </message>
    <message>
        <source>its size is not the file&apos;s</source>
        <translation>seine Größe ist nicht die der Datei</translation>
    </message>
    <message>
        <source>its bytes are not the file&apos;s</source>
        <translation>seine Bytes sind nicht die der Datei</translation>
    </message>
    <message>
        <source>its data does not match its CRC</source>
        <translation>seine Daten passen nicht zu seiner CRC</translation>
    </message>
    <message>
        <source>its data cannot be unpacked</source>
        <translation>seine Daten lassen sich nicht entpacken</translation>
    </message>
    <message>
        <source>no end record ends the file</source>
        <translation>kein Endeintrag schließt die Datei ab</translation>
    </message>
    <message>
        <source>its central directory cannot be read</source>
        <translation>sein zentrales Verzeichnis kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has an unknown placeholder &quot;%2&quot;: the placeholders are {app}, {version}, {letter} and {category}</source>
        <translation>&quot;%1&quot; hat einen unbekannten Platzhalter &quot;%2&quot;: Die Platzhalter sind {app}, {version}, {letter} und {category}</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has the placeholder &quot;%2&quot;, which names one archive: this name is every archive&apos;s</source>
        <translation>&quot;%1&quot; hat den Platzhalter &quot;%2&quot;, der ein einzelnes Archiv nennt: Dieser Name gilt für alle Archive</translation>
    </message>
    <message>
        <source>&quot;%1&quot; makes an empty name</source>
        <translation>&quot;%1&quot; ergibt einen leeren Namen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; makes &quot;%2&quot;, which holds &quot;/&quot;, &quot;\&quot; or a control character</source>
        <translation>&quot;%1&quot; ergibt &quot;%2&quot;, das &quot;/&quot;, &quot;\&quot; oder ein Steuerzeichen enthält</translation>
    </message>
    <message>
        <source>&quot;%1&quot; makes &quot;%2&quot;, which names no file</source>
        <translation>&quot;%1&quot; ergibt &quot;%2&quot;, das keine Datei benennt</translation>
    </message>
    <message>
        <source>&quot;%1&quot; makes the same name &quot;%2&quot; for &quot;%3&quot; Files and &quot;%4&quot; Files</source>
        <translation>&quot;%1&quot; ergibt denselben Namen &quot;%2&quot; für die Dateien &quot;%3&quot; und die Dateien &quot;%4&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is also the name of the archive of &quot;%2&quot; Files</source>
        <translation>&quot;%1&quot; ist auch der Name des Archivs der Dateien &quot;%2&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no setting of links: the one setting is &quot;keep&quot;</source>
        <translation>&quot;%1&quot; ist keine Einstellung für Verweise: Die einzige ist &quot;keep&quot;</translation>
    </message>
    <message>
        <source>Cannot create directory %1: %2</source>
        <translation>Verzeichnis %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Cannot read folder %1: %2</source>
        <translation>Ordner %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 changed while it was packed</source>
        <translation>%1 hat sich beim Packen geändert</translation>
    </message>
    <message>
        <source>%1 is listed twice</source>
        <translation>%1 steht zweimal in der Liste</translation>
    </message>
    <message>
        <source>too many files</source>
        <translation>zu viele Dateien</translation>
    </message>
    <message>
        <source>a name is too long</source>
        <translation>ein Name ist zu lang</translation>
    </message>
    <message>
        <source>%1 is too large</source>
        <translation>%1 ist zu groß</translation>
    </message>
    <message>
        <source>it cannot be unpacked to its end</source>
        <translation>es lässt sich nicht bis zu seinem Ende entpacken</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no archive format: the formats are zip, tar.gz, tar.xz and tar.zst</source>
        <translation>&quot;%1&quot; ist kein Archivformat: Die Formate sind zip, tar.gz, tar.xz und tar.zst</translation>
    </message>
</context>
<context>
    <name>SaveChanges</name>
    <message>
        <source>Save changes to %1?</source>
        <translation>Änderungen an %1 speichern?</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
</context>
<context>
    <name>zq::ui::HelpViewer</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>In&amp;dex</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Topics in this help file:</source>
        <translation>&amp;Themen dieser Hilfedatei:</translation>
    </message>
    <message>
        <source>&amp;Display</source>
        <translation>&amp;Anzeigen</translation>
    </message>
    <message>
        <source>&amp;Type a word to look for:</source>
        <translation>&amp;Suchbegriff eingeben:</translation>
    </message>
    <message>
        <source>Dis&amp;play</source>
        <translation>Anz&amp;eigen</translation>
    </message>
    <message>
        <source>Pick an entry, then press Display:</source>
        <translation>Eintrag wählen, dann „Anzeigen“ drücken:</translation>
    </message>
    <message>
        <source>The help context &quot;%1&quot; is not a number.</source>
        <translation>Der Hilfekontext &quot;%1&quot; ist keine Zahl.</translation>
    </message>
    <message>
        <source>The help request %1 is not supported.</source>
        <translation>Die Hilfeanfrage %1 wird nicht unterstützt.</translation>
    </message>
    <message>
        <source>There is no help topic for context %1 in %2.</source>
        <translation>In %2 gibt es kein Hilfethema zum Kontext %1.</translation>
    </message>
    <message>
        <source>The help file %1 holds no topics.</source>
        <translation>Die Hilfedatei %1 enthält keine Themen.</translation>
    </message>
    <message>
        <source>The help command &quot;%1&quot; is not known.</source>
        <translation>Der Hilfebefehl &quot;%1&quot; ist unbekannt.</translation>
    </message>
</context>
<context>
    <name>zq::ui::MainWindow</name>
    <message>
        <source> Directory </source>
        <translation> Verzeichnis </translation>
    </message>
    <message>
        <source>Select Dir</source>
        <translation>Wählen</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Papierkorb</translation>
    </message>
    <message>
        <source> &quot;P&quot; ZIP File </source>
        <translation> ZIP-Datei &quot;P&quot; </translation>
    </message>
    <message>
        <source> &quot;H&quot; ZIP File </source>
        <translation> ZIP-Datei &quot;H&quot; </translation>
    </message>
    <message>
        <source> &quot;D&quot; ZIP File </source>
        <translation> ZIP-Datei &quot;D&quot; </translation>
    </message>
    <message>
        <source> &quot;S&quot; ZIP File </source>
        <translation> ZIP-Datei &quot;S&quot; </translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Reopen</source>
        <translation>&amp;Erneut öffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As</source>
        <translation>Speichern &amp;unter</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Setup</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Output           </source>
        <translation>&amp;Ausgabe           </translation>
    </message>
    <message>
        <source>&amp;Make batch File</source>
        <translation>&amp;Batchdatei erstellen</translation>
    </message>
    <message>
        <source>Make &amp;shell Script</source>
        <translation>&amp;Shell-Skript erstellen</translation>
    </message>
    <message>
        <source>&amp;Pack Archives Now</source>
        <translation>Archive &amp;jetzt packen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>In&amp;dex</translation>
    </message>
    <message>
        <source>&amp;My Home Page</source>
        <translation>&amp;Meine Homepage</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Versionsgeschichte</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>About &amp;ZIP Quillon</source>
        <translation>Über &amp;ZIP Quillon</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Über &amp;Qt</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>&quot;P&quot; ZIP File</source>
        <translation>ZIP-Datei &quot;P&quot;</translation>
    </message>
    <message>
        <source>&quot;H&quot; ZIP File</source>
        <translation>ZIP-Datei &quot;H&quot;</translation>
    </message>
    <message>
        <source>&quot;D&quot; ZIP File</source>
        <translation>ZIP-Datei &quot;D&quot;</translation>
    </message>
    <message>
        <source>&quot;S&quot; ZIP File</source>
        <translation>ZIP-Datei &quot;S&quot;</translation>
    </message>
    <message>
        <source>Move to</source>
        <translation>Verschieben nach</translation>
    </message>
    <message>
        <source>Move All Shown to</source>
        <translation>Alle gezeigten verschieben nach</translation>
    </message>
    <message>
        <source>Move Folder to</source>
        <translation>Ordner verschieben nach</translation>
    </message>
    <message>
        <source>Move All to</source>
        <translation>Alle verschieben nach</translation>
    </message>
    <message>
        <source>About ZIP Quillon</source>
        <translation>Über ZIP Quillon</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>&amp;Rules...</source>
        <translation>&amp;Regeln...</translation>
    </message>
    <message>
        <source>&amp;Apply Rules</source>
        <translation>Regeln &amp;anwenden</translation>
    </message>
    <message>
        <source>&amp;Keep as Rule</source>
        <translation>Als Regel &amp;behalten</translation>
    </message>
    <message>
        <source>Press Select Dir to list the files of your distribution</source>
        <translation>Drücken Sie „Wählen“, um die Dateien Ihrer Distribution aufzulisten</translation>
    </message>
    <message>
        <source>No unclassified files</source>
        <translation>Keine nicht eingeordneten Dateien</translation>
    </message>
    <message>
        <source>Drag files here</source>
        <translation>Dateien hierher ziehen</translation>
    </message>
    <message>
        <source>Share of the source directory</source>
        <translation>Anteile am Quellverzeichnis</translation>
    </message>
    <message>
        <source>Unused</source>
        <translation>Unbenutzt</translation>
    </message>
    <message>
        <source>Move to Unused</source>
        <translation>Zu den unbenutzten verschieben</translation>
    </message>
    <message>
        <source>Show as Tree</source>
        <translation>Als Baum zeigen</translation>
    </message>
    <message>
        <source>Move &quot;%1&quot; to</source>
        <translation>&quot;%1&quot; verschieben nach</translation>
    </message>
    <message>
        <source>Show as List</source>
        <translation>Als Liste zeigen</translation>
    </message>
    <message>
        <source>Pack &amp;All, Even Up to Date</source>
        <translation>&amp;Alle packen, auch aktuelle</translation>
    </message>
</context>
<context>
    <name>zq::ui::PackProgressWindow</name>
    <message>
        <source>Pack Archives Now</source>
        <translation>Archive jetzt packen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancelling...</source>
        <translation>Wird abgebrochen...</translation>
    </message>
    <message>
        <source>%1 of %2, %3 of %4 files</source>
        <translation>%1 von %2, %3 von %4 Dateien</translation>
    </message>
</context>
<context>
    <name>zq::ui::RulesWindow</name>
    <message>
        <source>P - program files</source>
        <translation>P - Programmdateien</translation>
    </message>
    <message>
        <source>H - help files</source>
        <translation>H - Hilfedateien</translation>
    </message>
    <message>
        <source>D - data files</source>
        <translation>D - Datendateien</translation>
    </message>
    <message>
        <source>S - source files</source>
        <translation>S - Quelldateien</translation>
    </message>
    <message>
        <source>T - trash</source>
        <translation>T - Papierkorb</translation>
    </message>
    <message>
        <source>U - stays unused</source>
        <translation>U - bleibt unbenutzt</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Regeln</translation>
    </message>
    <message>
        <source>The first rule that matches a file decides; a file that no rule matches stays where it is. Files counts the files of the source directory each rule takes.</source>
        <translation>Die erste Regel, die auf eine Datei passt, entscheidet; eine Datei, auf die keine Regel passt, bleibt, wo sie ist. Dateien zählt die Dateien des Quellverzeichnisses, die jede Regel nimmt.</translation>
    </message>
    <message>
        <source>&amp;Rules:</source>
        <translation>&amp;Regeln:</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Muster</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>&amp;Category:</source>
        <translation>&amp;Kategorie:</translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <translation>&amp;Muster:</translation>
    </message>
    <message>
        <source>* any run within a name, ? one character, [a-z] a class, ** any folders; without &quot;/&quot; the file&apos;s own name in any folder, a trailing &quot;/&quot; everything below</source>
        <translation>* beliebige Zeichen innerhalb eines Namens, ? ein Zeichen, [a-z] eine Klasse, ** beliebige Ordner; ohne &quot;/&quot; der eigene Name der Datei in jedem Ordner, ein &quot;/&quot; am Ende alles darunter</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>Hin&amp;zufügen</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>nicht lesbar</translation>
    </message>
    <message>
        <source>This rule cannot be read: %1</source>
        <translation>Diese Regel ist nicht lesbar: %1</translation>
    </message>
    <message>
        <source>A rule that cannot be read cannot be kept: correct it or remove it.</source>
        <translation>Eine nicht lesbare Regel kann nicht behalten werden: berichtigen oder entfernen Sie sie.</translation>
    </message>
    <message>
        <source>The files cannot be counted: %1</source>
        <translation>Die Dateien können nicht gezählt werden: %1</translation>
    </message>
</context>
<context>
    <name>zq::ui::SelectDirDialog</name>
    <message>
        <source>Select Directory</source>
        <translation>Verzeichnis wählen</translation>
    </message>
    <message>
        <source>Directory &amp;Name:</source>
        <translation>Verzeichnis&amp;name:</translation>
    </message>
    <message>
        <source>&amp;Directories:</source>
        <translation>&amp;Verzeichnisse:</translation>
    </message>
    <message>
        <source>&amp;Files: (*.*)</source>
        <translation>&amp;Dateien: (*.*)</translation>
    </message>
    <message>
        <source>D&amp;rives:</source>
        <translation>&amp;Laufwerke:</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 lässt sich nicht öffnen: %2</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>zq::ui::SetupWindow</name>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Batch &amp;Filename</source>
        <translation>&amp;Name der Batchdatei</translation>
    </message>
    <message>
        <source>&amp;ZIP Program and Path</source>
        <translation>&amp;ZIP-Programm und Pfad</translation>
    </message>
    <message>
        <source>&amp;Destination Dir.</source>
        <translation>Ziel&amp;verzeichnis</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Save as Defaults</source>
        <translation>&amp;Standard merken</translation>
    </message>
    <message>
        <source>Include su&amp;bdirectories</source>
        <translation>Unterverzeichnisse &amp;einbeziehen</translation>
    </message>
    <message>
        <source>The batch file and the shell script call this program. Pack Archives Now does not need it.</source>
        <translation>Die Batchdatei und das Shell-Skript rufen dieses Programm auf. „Archive jetzt packen“ braucht es nicht.</translation>
    </message>
    <message>
        <source>Not an executable file</source>
        <translation>Keine ausführbare Datei</translation>
    </message>
    <message>
        <source>Not found on PATH</source>
        <translation>Nicht im PATH gefunden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>- Setup</source>
        <translation>- Einstellungen</translation>
    </message>
    <message>
        <source>Release archives</source>
        <translation>Release-Archive</translation>
    </message>
    <message>
        <source>Set any of them and every archive carries a digest of what went in: Pack Archives Now leaves one that is up to date.</source>
        <translation>Ist eine davon gesetzt, trägt jedes Archiv eine Prüfsumme seines Inhalts: „Archive jetzt packen“ lässt ein aktuelles Archiv, wie es ist.</translation>
    </message>
    <message>
        <source>&amp;Version</source>
        <translation>Versi&amp;on</translation>
    </message>
    <message>
        <source>Archive &amp;name</source>
        <translation>&amp;Archivname</translation>
    </message>
    <message>
        <source>&amp;Root folder</source>
        <translation>&amp;Wurzelordner</translation>
    </message>
    <message>
        <source>Chec&amp;ksums file</source>
        <translation>&amp;Prüfsummendatei</translation>
    </message>
    <message>
        <source>{app} the application name, {version}, {letter} p, h, d or s, {category} program, help, data or source</source>
        <translation>{app} der Anwendungsname, {version}, {letter} p, h, d oder s, {category} program, help, data oder source</translation>
    </message>
    <message>
        <source>The archives&apos; file names; empty: the application name and p.zip, h.zip, ...</source>
        <translation>Die Dateinamen der Archive; leer: der Anwendungsname und p.zip, h.zip, ...</translation>
    </message>
    <message>
        <source>The one folder that every entry stands in; empty: none</source>
        <translation>Der eine Ordner, in dem jeder Eintrag steht; leer: keiner</translation>
    </message>
    <message>
        <source>A file beside the archives with their SHA-256 sums, as sha256sum -c reads it; empty: none</source>
        <translation>Eine Datei neben den Archiven mit ihren SHA-256-Summen, wie sha256sum -c sie liest; leer: keine</translation>
    </message>
    <message>
        <source>Keep symbolic &amp;links</source>
        <translation>Symbolische Verweise &amp;behalten</translation>
    </message>
    <message>
        <source>A link that stays in the source directory is packed as a link, links to folders too; otherwise links to files are packed as the files they lead to</source>
        <translation>Ein Verweis, der im Quellverzeichnis bleibt, wird als Verweis gepackt, auch Verweise auf Ordner; sonst werden Verweise auf Dateien als die Dateien gepackt, auf die sie zeigen</translation>
    </message>
    <message>
        <source>Packing &amp;threads</source>
        <translation>Pack-&amp;Threads</translation>
    </message>
    <message>
        <source>every core</source>
        <translation>alle Kerne</translation>
    </message>
    <message>
        <source>The most threads Pack Archives Now uses on this machine; kept in the settings file.</source>
        <translation>Höchstens so viele Threads nutzt „Archive jetzt packen“ auf diesem Rechner; in der Einstellungsdatei gespeichert.</translation>
    </message>
    <message>
        <source>Formats</source>
        <translation>Formate</translation>
    </message>
    <message>
        <source>Z&amp;IP</source>
        <translation>Z&amp;IP</translation>
    </message>
    <message>
        <source>tar.&amp;gz</source>
        <translation>tar.&amp;gz</translation>
    </message>
    <message>
        <source>tar.&amp;xz</source>
        <translation>tar.&amp;xz</translation>
    </message>
    <message>
        <source>t&amp;ar.zst</source>
        <translation>ta&amp;r.zst</translation>
    </message>
    <message>
        <source>Each category is packed once in every format ticked; none ticked: ZIP alone</source>
        <translation>Jede Kategorie wird einmal in jedem angekreuzten Format gepackt; keines angekreuzt: nur ZIP</translation>
    </message>
    <message>
        <source>A tarball beside the ZIP archive, named as it is with this extension in place of .zip</source>
        <translation>Ein Tar-Archiv neben dem ZIP-Archiv, benannt wie dieses, mit dieser Endung an Stelle von .zip</translation>
    </message>
</context>
<context>
    <name>zq::ui::ShareBar</name>
    <message>
        <source>under 1</source>
        <translation>unter 1</translation>
    </message>
    <message>
        <source>%1: %2 (%3%)</source>
        <translation>%1: %2 (%3 %)</translation>
    </message>
</context>
<context>
    <name>zq::ui::TrashViewWindow</name>
    <message>
        <source> Trascan</source>
        <translation> Papierkorb</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
</context>
<context>
    <name>zq::ui::UpdateReportWindow</name>
    <message>
        <source> Update Report</source>
        <translation> Update-Bericht</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source> Update Report-%1</source>
        <translation> Update-Bericht-%1</translation>
    </message>
</context>
</TS>
