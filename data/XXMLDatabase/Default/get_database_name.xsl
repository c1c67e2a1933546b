<?xml version="1.0"?>
<!-- The Name of the file's first Database element. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:q="urn:quellmark:store-query" extension-element-prefixes="q">
<xsl:include href="escape.xsl"/>
<xsl:output method="text" encoding="ISO-8859-1"/>

<xsl:template match="/">
  <q:database-name>
    <xsl:fallback>
      <xsl:call-template name="emit">
        <xsl:with-param name="s" select="string(/Root/Database[1]/@Name)"/>
      </xsl:call-template>
    </xsl:fallback>
  </q:database-name>
</xsl:template>

</xsl:stylesheet>
