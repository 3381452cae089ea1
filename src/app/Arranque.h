#pragma once
// What the program sets up around its application object at start.

class QCoreApplication;

// Before the application object exists. The map's browser engine refuses to
// start its sandbox when the program runs as root and ends the whole process,
// losing whatever other screens had open: as root it is started without the
// sandbox (which root would escape anyway), as in a container.
void PreparaNavegador();

// Qt's own texts (message box buttons, "Mostrar detalhes...", the file and
// print dialogs) in Portuguese, from the system's Qt translations. False when
// they are not installed: the program then goes on with Qt's English texts.
bool CarregaTraducoesQt(QCoreApplication& app);
