<?xml version="1.0"?>
<!-- The ID of every Table in file order, joined by ";". -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:q="urn:quellmark:store-query" extension-element-prefixes="q">
<xsl:include href="escape.xsl"/>
<xsl:output method="text" encoding="ISO-8859-1"/>

<xsl:template match="/">
  <q:ids>
    <xsl:fallback>
      <xsl:for-each select="/Root/Database[1]/Table">
        <xsl:if test="position() &gt; 1"><xsl:text>;</xsl:text></xsl:if>
        <xsl:call-template name="emit">
          <xsl:with-param name="s" select="string(@ID)"/>
        </xsl:call-template>
      </xsl:for-each>
    </xsl:fallback>
  </q:ids>
</xsl:template>

</xsl:stylesheet>
