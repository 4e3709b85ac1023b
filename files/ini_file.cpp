// INI file store
