<?xml version="1.0"?>
<!-- The Name of every Table in file order, joined by ";". No tables give
     the empty text; a single table with the empty name gives "%". -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:q="urn:quellmark:store-query" extension-element-prefixes="q">
<xsl:include href="escape.xsl"/>
<xsl:output method="text" encoding="ISO-8859-1"/>

<xsl:template match="/">
  <q:names>
    <xsl:fallback>
      <xsl:variable name="tables" select="/Root/Database[1]/Table"/>
      <xsl:if test="count($tables) = 1 and string($tables/@Name) = ''">
        <xsl:text>%</xsl:text>
      </xsl:if>
      <xsl:for-each select="$tables">
        <xsl:if test="position() &gt; 1"><xsl:text>;</xsl:text></xsl:if>
        <xsl:call-template name="emit">
          <xsl:with-param name="s" select="string(@Name)"/>
        </xsl:call-template>
      </xsl:for-each>
    </xsl:fallback>
  </q:names>
</xsl:template>

</xsl:stylesheet>
